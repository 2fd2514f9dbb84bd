#include "graphics/engine/band_lists.h"

#include "base/check.h"
#include "threads/parallel_for.h"

#include <algorithm>
#include <limits>

namespace {

// Pictures of this many bands or more are copied by several threads, when a copying lists this
// many band entries: a few copies are done before the threads would start.
constexpr std::size_t kParallelBands = 8;
constexpr std::size_t kParallelEntries = 4096;

} // namespace

void TBandLists::SetSize(std::size_t entries, std::size_t bands, qsizetype stride, int height)
{
    const std::size_t all = (std::size_t(std::max(height, 0)) + kRows - 1) / kRows;
    // A picture of a few bands is copied by the drawing thread alone.
    const std::size_t lanes = all >= kParallelBands ? std::size_t(TParallelFor::Lanes()) : 1;
    lanes_.resize(lanes);
    for (auto& lane : lanes_) {
        if (!lane)
            lane = std::make_unique<Lane>();
        lane->painter.SetStride(stride);
    }
    order_.Reset(entries);
    first_.assign(bands + 1, 0);
    next_.assign(bands, 0);
    reach_lo_.assign(bands, 0);
    reach_hi_.assign(bands, 0);
    for (auto* v : {&first_, &next_})
        v->shrink_to_fit();
    reach_lo_.shrink_to_fit();
    reach_hi_.shrink_to_fit();
}

void TBandLists::Copy(std::uint32_t* bits, const TStampCopy* copies, std::size_t count, const TInks* inks, int lo,
                      int hi, std::size_t entries, TBlankBands& blank)
{
    copies_ = copies;
    count_ = count;
    inks_ = inks;
    lo_ = lo;
    bands_ = hi - lo + 1;
    bits_ = bits;
    blank_ = &blank;
    TESSARK_CHECK(0 <= bands_ && std::size_t(bands_) <= next_.size() && entries <= order_.size());
    this->count(entries);
    list();
    auto each = [this](int b, int lane) { paint(b, *lanes_[std::size_t(lane)]); };
    if (lanes_.size() > 1 && entries >= kParallelEntries)
        TParallelFor::Run(bands_, int(lanes_.size()), each);
    else
        for (int b = 0; b < bands_; ++b)
            each(b, 0);
}

// A map's places and labels are stamps of their own, each far from the last: the stamp of a
// copy a few ahead is fetched while this one is listed.
void TBandLists::ahead(std::size_t i) const
{
    constexpr std::size_t kAhead = 8;
    if (i + kAhead < count_)
        __builtin_prefetch(&copies_[i + kAhead].stamp->top);
}

// The bands a copy meets, counted from lo_.
void TBandLists::bandsOf(const TStampCopy& copy, int& b0, int& b1) const
{
    b0 = ((copy.y + copy.stamp->top) >> kShift) - lo_;
    b1 = ((copy.y + (copy.count - 1) * copy.step + copy.stamp->bottom - 1) >> kShift) - lo_;
    TESSARK_CHECK(0 <= b0 && b0 <= b1 && b1 < bands_);
}

// Where each band's list starts, from how many copies meet each band before it; and, in a
// blank picture, which columns each band's copies reach.
void TBandLists::count(std::size_t entries)
{
    const bool blank = blank_->Blank();
    std::fill_n(first_.begin(), bands_ + 1, 0u);
    if (blank) {
        std::fill_n(reach_lo_.begin(), bands_, std::numeric_limits<std::int32_t>::max());
        std::fill_n(reach_hi_.begin(), bands_, std::numeric_limits<std::int32_t>::min());
    }
    for (std::size_t i = 0; i < count_; ++i) {
        const TStampCopy& copy = copies_[i];
        ahead(i);
        int b0, b1;
        bandsOf(copy, b0, b1);
        for (int b = b0; b <= b1; ++b)
            ++first_[std::size_t(b) + 1];
        if (copy.count > 1 && b1 > b0 + 1)
            copy.stamp->PrepareRuns(copy.step, kRows);
        if (blank)
            for (int b = b0; b <= b1; ++b) {
                reach_lo_[std::size_t(b)] = std::min(reach_lo_[std::size_t(b)], copy.x + copy.stamp->left);
                reach_hi_[std::size_t(b)] = std::max(reach_hi_[std::size_t(b)], copy.x + copy.stamp->right);
            }
    }
    for (int b = 0; b < bands_; ++b)
        first_[std::size_t(b) + 1] += first_[std::size_t(b)];
    TESSARK_CHECK(first_[std::size_t(bands_)] == entries);
}

// Every band's list of the copies that meet it, in drawing order.
void TBandLists::list()
{
    std::copy_n(first_.begin(), bands_, next_.begin());
    for (std::size_t i = 0; i < count_; ++i) {
        ahead(i);
        int b0, b1;
        bandsOf(copies_[i], b0, b1);
        for (int b = b0; b <= b1; ++b)
            order_[next_[std::size_t(b)]++] = std::uint32_t(i);
    }
}

void TBandLists::paint(int b, Lane& lane)
{
    const std::uint32_t from = first_[std::size_t(b)], to = first_[std::size_t(b) + 1];
    if (from == to)
        return;
    const int band = lo_ + b;
    const std::int32_t top = band * kRows, bottom = top + kRows;
    lane.painter.Paint(bits_, top, bottom, copies_, order_.data() + from, to - from, inks_);
    if (blank_->Blank())
        blank_->Whiten(bits_, band, reach_lo_[std::size_t(b)], reach_hi_[std::size_t(b)]);
}
