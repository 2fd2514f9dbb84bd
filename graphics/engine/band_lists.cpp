#include "graphics/engine/band_lists.h"

#include "base/check.h"
#include "threads/parallel_for.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Pictures of this many bands or more are copied by several threads, when a copying lists this
// many band entries: a few copies are done before the threads would start.
constexpr std::size_t kParallelBands = 8;
constexpr std::size_t kParallelEntries = 4096;

} // namespace

void TBandLists::SetSize(std::size_t copies, std::size_t entries, std::size_t bands, qsizetype stride, int height)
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
    spans_.Reset(copies);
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
    TESSARK_CHECK(0 <= bands_ && std::size_t(bands_) <= next_.size() && entries <= order_.size()
                  && count <= spans_.size());
    spans();
    // A big copying is listed by the threads that copy it, each thread the lists of its own
    // bands: listed on the drawing thread alone, the lists of a map with 20,000 places took
    // about a quarter of its redraw.
    const bool shared = lanes_.size() > 1 && entries >= kParallelEntries;
    const int pieces = shared ? std::min(int(lanes_.size()), bands_) : 1;
    const auto byPiece = [pieces](const std::function<void(int piece, int lane)>& work) {
        if (pieces > 1)
            TParallelFor::Run(pieces, pieces, work);
        else
            work(0, 0);
    };
    std::fill_n(first_.begin(), bands_ + 1, 0u);
    byPiece([this, pieces](int piece, int) { this->count(piece, pieces); });
    for (int b = 0; b < bands_; ++b)
        first_[std::size_t(b) + 1] += first_[std::size_t(b)];
    TESSARK_CHECK(first_[std::size_t(bands_)] == entries);
    std::copy_n(first_.begin(), bands_, next_.begin());
    byPiece([this, pieces](int piece, int) { list(piece, pieces); });
    auto each = [this](int b, int lane) { paint(b, *lanes_[std::size_t(lane)]); };
    if (shared)
        TParallelFor::Run(bands_, int(lanes_.size()), each);
    else
        for (int b = 0; b < bands_; ++b)
            each(b, 0);
}

// A map's places and labels are stamps of their own, each far from the last: the stamp of a
// copy a few ahead is fetched while this one is measured.
void TBandLists::ahead(std::size_t i) const
{
    constexpr std::size_t kAhead = 8;
    if (i + kAhead < count_)
        __builtin_prefetch(&copies_[i + kAhead].stamp->top);
}

// The bands each copy meets; a stamp's runs are built here, on one thread.
void TBandLists::spans()
{
    for (std::size_t i = 0; i < count_; ++i) {
        const TStampCopy& copy = copies_[i];
        ahead(i);
        const TStamp& s = *copy.stamp;
        Span& span = spans_[i];
        span.b0 = ((copy.y + s.top) >> kShift) - lo_;
        span.b1 = ((copy.y + (copy.count - 1) * copy.step + s.bottom - 1) >> kShift) - lo_;
        TESSARK_CHECK(0 <= span.b0 && span.b0 <= span.b1 && span.b1 < bands_);
        if (copy.count > 1 && span.b1 > span.b0 + 1)
            s.PrepareRuns(copy.step, kRows);
    }
}

// Of one piece of the bands: how many copies meet each and, in a blank picture, which columns
// they reach.
void TBandLists::count(int piece, int pieces)
{
    const int from = firstBand(piece, pieces), to = firstBand(piece + 1, pieces);
    const bool blank = blank_->Blank();
    if (blank) {
        std::fill(reach_lo_.begin() + from, reach_lo_.begin() + to, std::numeric_limits<std::int32_t>::max());
        std::fill(reach_hi_.begin() + from, reach_hi_.begin() + to, std::numeric_limits<std::int32_t>::min());
    }
    for (std::size_t i = 0; i < count_; ++i) {
        const Span& span = spans_[i];
        const int b0 = std::max(span.b0, from), b1 = std::min(span.b1, to - 1);
        for (int b = b0; b <= b1; ++b)
            ++first_[std::size_t(b) + 1];
        if (blank && b0 <= b1) {
            const TStampCopy& copy = copies_[i];
            const std::int32_t x0 = copy.x + copy.stamp->left, x1 = copy.x + copy.stamp->right;
            for (int b = b0; b <= b1; ++b) {
                reach_lo_[std::size_t(b)] = std::min(reach_lo_[std::size_t(b)], x0);
                reach_hi_[std::size_t(b)] = std::max(reach_hi_[std::size_t(b)], x1);
            }
        }
    }
}

// One piece of the bands' lists of the copies that meet them, in drawing order.
void TBandLists::list(int piece, int pieces)
{
    const int from = firstBand(piece, pieces), to = firstBand(piece + 1, pieces);
    for (std::size_t i = 0; i < count_; ++i) {
        const Span& span = spans_[i];
        const int b0 = std::max(span.b0, from), b1 = std::min(span.b1, to - 1);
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
