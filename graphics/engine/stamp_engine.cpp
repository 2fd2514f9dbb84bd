#include "graphics/engine/stamp_engine.h"

#include "base/division.h"
#include "paint/qt_drawing.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// Beyond this many bands a blank picture is made white at once: it is a thin strip, and the
// table of its white columns would cost more than it saves.
constexpr std::size_t kMaxWhiteBands = std::size_t(1) << 16;

// In the key of a cut stamp, a side where no edge of the picture cut it.
constexpr std::int64_t kUncut = std::int64_t(0x7FFFFFFF);

bool eligible(const TPen& pen)
{
    const bool plainStyle = pen.Style == psSolid || pen.Style == psInsideFrame || pen.Style == psClear;
    return PlainPenMode(pen.Mode) && plainStyle && pen.Width <= 1;
}

} // namespace

TStampEngine::TStampEngine() = default;

void TStampEngine::SetTarget(QImage* image, bool blank)
{
    Release();
    target_ = image;
    const bool usable = image && !image->isNull();
    // Nothing is drawn from stamps until all the room below is taken: a failure leaves none.
    width_ = height_ = 0;
    count_ = ordered_ = inked_ = 0;
    const int width = usable ? image->width() : 0, height = usable ? image->height() : 0;
    const qsizetype stride = usable ? image->bytesPerLine() / qsizetype(sizeof(std::uint32_t)) : 0;
    if (stride != stride_) {
        stride_ = stride;
        for (Kept& kept : stamps_)
            kept.stamp.SetStride(stride_);
    }
    // All the room the queue will ever need, taken now, so that drawing never asks for more.
    // A map's cells cover some 30 pixels or more each; room for that many at once in a big
    // picture, and a little for the small pictures of dialogs and edits.
    const std::size_t room = std::clamp<std::size_t>(std::size_t(width) * std::size_t(height) / 32, 64, kQueue);
    const std::size_t bands = (std::size_t(height) + kBand - 1) / kBand;
    const std::size_t bandRoom = std::clamp<std::size_t>(bands, 1, kMaxBands);
    pending_.Reset(room);
    inks_.Reset(room);
    lists_.SetSize(room, std::max(3 * room, bandRoom * kEntriesPerBand), bandRoom, stride_, height);
    band_lo_ = 0;
    band_hi_ = -1;

    const bool thin = bands > kMaxWhiteBands;
    blank_.Start(usable && blank && !thin, stride_, width, height, kBand);
    if (usable && blank && thin)
        image->fill(Qt::white);
    width_ = width;
    height_ = height;
}

bool TStampEngine::Draw(const TPen& pen, const TBrush& brush, const TPoint* points, int count, THashSlots::Hint* hint)
{
    again_ = nullptr;
    if (!eligible(pen) || count < 1 || count > kMaxCorners || width_ <= 0 || height_ <= 0)
        return false;
    const bool penShows = pen.Mode != pmNop && pen.Style != psClear, brushShows = brush.Style != bsClear;
    setInks(pen, brush);
    const TStamp* stamp = recent(penShows, brushShows, points, count);
    if (!stamp) {
        stamp = record(penShows, brushShows, points, count, false, hint);
        if (!stamp)
            return false;
        remember(penShows, brushShows, points, count, stamp);
    }
    again_ = stamp;
    const std::int64_t x0 = points[0].x, y0 = points[0].y;
    if (place(*stamp, x0, y0))
        return true;
    // Across an edge: QPainter's own clipping, recorded once for this place relative to the edges.
    const TStamp* cut = record(penShows, brushShows, points, count, true);
    return cut && place(*cut, x0, y0);
}

bool TStampEngine::DrawKept(const TStamp& stamp, std::int64_t x, std::int64_t y, const TInks& inks, bool cut)
{
    // Only a mask is copied without the picture's row length.
    TESSARK_CHECK(stamp.Masked() || stamp.Empty());
    again_ = nullptr;
    if (width_ <= 0 || height_ <= 0)
        return false;
    ink_ = inks;
    if (place(stamp, x, y))
        return true;
    if (!cut)
        return false;
    cuts_.push_back(stamp.CutMask(-x, -y, width_ - x, height_ - y));
    return place(cuts_.back(), x, y);
}

int TStampEngine::DrawColumn(const TPen& pen, const TBrush& brush, const TPoint* points, int count, int copies,
                             int step, const TColor* pens, const TColor* brushes)
{
    if (copies < 1)
        return 0;
    TPen first = pen;
    TBrush firstBrush = brush;
    first.Color = pens[0];
    firstBrush.Color = brushes[0];
    if (!Draw(first, firstBrush, points, count))
        return 0;
    if (copies > 1 && lengthenBy(pen, brush, points[0].x, points[0].y, copies - 1, step, pens + 1, brushes + 1))
        return copies;
    for (int k = 1; k < copies; ++k) {
        ink_ = inks(pen, brush, pens[k], brushes[k]);
        if (!again_ || !place(*again_, points[0].x, points[0].y + std::int64_t(k) * step))
            return k;
    }
    return copies;
}

TInks TStampEngine::inks(const TPen& pen, const TBrush& brush, TColor penColour, TColor brushColour) const
{
    const bool penShows = pen.Mode != pmNop && pen.Style != psClear, brushShows = brush.Style != bsClear;
    const TColor penInk = pen.Mode == pmBlack ? clBlack : pen.Mode == pmWhite ? clWhite : penColour;
    const TInks out{{penShows ? ColorToRgb(penInk) : 0, brushShows ? ColorToRgb(brushColour) : 0}};
    // No stamp pixel is zero (docs/drawing.md).
    TESSARK_CHECK((!penShows || out.ink[TStamp::kPen] != 0) && (!brushShows || out.ink[TStamp::kBrush] != 0));
    return out;
}

// The copies after the last Draw's, all of them at once onto its run, when they go straight
// below it inside the picture and the queue has room for them all; false, with nothing done,
// otherwise.
bool TStampEngine::lengthenBy(const TPen& pen, const TBrush& brush, std::int64_t x, std::int64_t y, int copies,
                              int step, const TColor* pens, const TColor* brushes)
{
    if (!again_ || count_ == 0 || step <= 0 || step > kMaxSide)
        return false;
    TStampCopy& last = pending_[count_ - 1];
    const std::int64_t lastY = last.y + std::int64_t(last.count - 1) * last.step;
    const std::int64_t endY = y + std::int64_t(copies) * step;
    // The last copy waiting is the first Draw's only if it lies there: one drawn wholly outside
    // the picture waits nowhere.
    if (last.stamp != again_ || last.x != x || lastY != y || (last.count > 1 && last.step != step)
        || endY + again_->bottom > height_)
        return false;
    const int b1 = int((endY + again_->bottom - 1) >> kBandShift);
    const std::size_t spans = std::size_t(b1 - run_band_);
    if (ordered_ + spans > lists_.Entries() || std::size_t(b1 - band_lo_) >= lists_.Bands())
        return false;
    TESSARK_CHECK(last.ink + std::uint32_t(last.ink_step ? last.count : 1) == inked_);
    if (!inkCopies(pen, brush, last, copies, pens, brushes))
        return false;
    last.step = step;
    last.count += copies;
    run_next_ = endY + step;
    run_band_ = b1;
    band_hi_ = std::max(band_hi_, b1);
    ordered_ += spans;
    ink_ = inks(pen, brush, pens[copies - 1], brushes[copies - 1]);
    return true;
}

// The inks of copies more copies of last, in these colours, kept beside them unless all of them
// look alike; false, with nothing kept, when there is no room.
bool TStampEngine::inkCopies(const TPen& pen, const TBrush& brush, TStampCopy& last, int copies, const TColor* pens,
                             const TColor* brushes)
{
    TInks* out = inks_.data() + inked_;
    if (last.ink_step != 0) {
        if (inked_ + std::size_t(copies) > inks_.size())
            return false;
        inksOf(pen, brush, pens, brushes, copies, out, inks_[inked_ - 1]);
        inked_ += std::size_t(copies);
        return true;
    }
    const TInks first = inks_[last.ink];
    const std::size_t before = std::size_t(last.count) - 1;
    if (inked_ + before + std::size_t(copies) > inks_.size()) {
        // No room to keep them: they will do only if they all look alike.
        for (int k = 0; k < copies; ++k)
            if (!(inks(pen, brush, pens[k], brushes[k]) == first))
                return false;
        return true;
    }
    if (inksOf(pen, brush, pens, brushes, copies, out + before, first))
        return true;
    // Copies in other colours: from here on every copy has its own inks.
    std::fill_n(out, before, first);
    inked_ += before + std::size_t(copies);
    last.ink_step = 1;
    return true;
}

// inks() of every copy, in a loop without branches; whether all of them are like.
bool TStampEngine::inksOf(const TPen& pen, const TBrush& brush, const TColor* pens, const TColor* brushes, int n,
                          TInks* out, const TInks& like) const
{
    const TInks fixed = inks(pen, brush, pen.Color, brush.Color);
    const bool penShows = pen.Mode != pmNop && pen.Style != psClear, brushShows = brush.Style != bsClear;
    const std::uint32_t penVaries = penShows && pen.Mode != pmBlack && pen.Mode != pmWhite ? ~0u : 0u;
    const std::uint32_t brushVaries = brushShows ? ~0u : 0u;
    std::uint32_t unlike = 0;
    for (int k = 0; k < n; ++k) {
        const std::uint32_t p = (ColorToRgb(pens[k]) & penVaries) | (fixed.ink[TStamp::kPen] & ~penVaries);
        const std::uint32_t b = (ColorToRgb(brushes[k]) & brushVaries) | (fixed.ink[TStamp::kBrush] & ~brushVaries);
        out[k].ink[TStamp::kPen] = p;
        out[k].ink[TStamp::kBrush] = b;
        unlike |= (p ^ like.ink[TStamp::kPen]) | (b ^ like.ink[TStamp::kBrush]);
    }
    return unlike == 0;
}

void TStampEngine::setInks(const TPen& pen, const TBrush& brush) { ink_ = inks(pen, brush, pen.Color, brush.Color); }

// A map alternates between a few shapes (its cells, towns and towers), so the last few are
// looked at first, the latest before the others.
const TStamp* TStampEngine::recent(bool pen, bool brush, const TPoint* points, int count)
{
    const std::int64_t x0 = points[0].x, y0 = points[0].y;
    auto matches = [&](const Recent& r) {
        if (r.pen != pen || r.brush != brush || r.count != count)
            return false;
        const std::int32_t* corner = r.corners;
        for (int c = 1; c < count; ++c, corner += 2)
            if ((points[c].x - x0 != corner[0]) | (points[c].y - y0 != corner[1]))
                return false;
        return true;
    };
    if (recent_count_ > 0 && matches(recent_[last_]))
        return recent_[last_].stamp;
    for (int i = 0; i < recent_count_; ++i)
        if (i != last_ && matches(recent_[i])) {
            last_ = i;
            return recent_[i].stamp;
        }
    return nullptr;
}

void TStampEngine::remember(bool pen, bool brush, const TPoint* points, int count, const TStamp* stamp)
{
    int slot;
    if (recent_count_ < kRecent) {
        slot = recent_count_++;
    } else {
        slot = next_recent_;
        next_recent_ = (next_recent_ + 1) % kRecent;
    }
    Recent& r = recent_[slot];
    r.pen = pen;
    r.brush = brush;
    r.count = count;
    for (int i = 1; i < count; ++i) {
        r.corners[2 * i - 2] = points[i].x - points[0].x;
        r.corners[2 * i - 1] = points[i].y - points[0].y;
    }
    r.stamp = stamp;
    last_ = slot;
}

// The stamp of a shape from the table, recorded when it is new; null for too large a shape.
const TStamp* TStampEngine::record(bool pen, bool brush, const TPoint* points, int count, bool cut,
                                   THashSlots::Hint* hint)
{
    const std::int64_t x0 = points[0].x, y0 = points[0].y;
    std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::uint32_t key[kMaxKey];
    int size = 0;
    key[size++] = unsigned(pen) | unsigned(brush) << 1;
    for (int i = 1; i < count; ++i) {
        const std::int64_t dx = points[i].x - x0, dy = points[i].y - y0;
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        minY = std::min(minY, dy);
        maxY = std::max(maxY, dy);
        key[size++] = std::uint32_t(dx);
        key[size++] = std::uint32_t(dy);
    }
    if (maxX - minX > kMaxSide || maxY - minY > kMaxSide)
        return nullptr;
    // A cut stamp depends on where the picture's edges lie from its first corner, on the sides
    // where they cut its recording.
    QRect window;
    if (cut) {
        window = QRect(0, 0, width_, height_);
        const std::int64_t m = TStamp::kMargin;
        const std::int64_t sides[4]
            = {x0 + minX - m < 0 ? x0 : kUncut, y0 + minY - m < 0 ? y0 : kUncut,
               x0 + maxX + m >= width_ ? width_ - x0 : kUncut, y0 + maxY + m >= height_ ? height_ - y0 : kUncut};
        key[size++] = 0xFFFFFFFFu;
        for (std::int64_t side : sides)
            key[size++] = std::uint32_t(side);
    }
    auto same = [&](std::uint32_t i) {
        const Kept& k = stamps_[i];
        return k.key_size == std::uint32_t(size) && std::equal(key, key + size, keys_.data() + k.key_at);
    };
    if (const std::uint32_t hinted = slots_.Hinted(hint, same); hinted != THashSlots::kNone)
        return &stamps_[hinted].stamp;
    const std::uint64_t hash
        = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(key), sizeof(key[0]) * size));
    if (const std::uint32_t found = slots_.Find(hash, same, hint); found != THashSlots::kNone)
        return &stamps_[found].stamp;
    if (stamps_.size() >= kMaxStamps) {
        // The waiting copies point into the table.
        execute(false);
        TESSARK_CHECK(count_ == 0);
        stamps_.clear();
        keys_.clear();
        slots_.Clear();
        recent_count_ = last_ = next_recent_ = 0;
        again_ = nullptr;
    }
    TStamp stamp = TStamp::Record(pen, brush, points, count, minX + x0, minY + y0, maxX + x0, maxY + y0,
                                  cut ? &window : nullptr);
    stamp.SetStride(stride_);
    const auto at = std::uint32_t(keys_.size());
    keys_.insert(keys_.end(), key, key + size);
    stamps_.push_back(Kept{at, std::uint32_t(size), std::move(stamp)});
    slots_.Add(hash, std::uint32_t(stamps_.size() - 1), hint);
    return &stamps_.back().stamp;
}

// QPainter leaves out some outline pixels of a polygon that it clips, so a stamp that crosses
// an edge of the picture is refused and a cut one is needed; one wholly outside draws nothing.
bool TStampEngine::place(const TStamp& stamp, std::int64_t x, std::int64_t y)
{
    if (stamp.Empty() || x + stamp.right <= 0 || x + stamp.left >= width_ || y + stamp.bottom <= 0
        || y + stamp.top >= height_)
        return true;
    if (x + stamp.left < 0 || x + stamp.right > width_ || y + stamp.top < 0 || y + stamp.bottom > height_)
        return false;
    const int b1 = int((y + stamp.bottom - 1) >> kBandShift);
    // The same stamp, in any colours, straight below the last one at the same step as before,
    // lengthens its run.
    if (count_ > 0) {
        TStampCopy& last = pending_[count_ - 1];
        if (last.stamp == &stamp && last.x == x) {
            const std::int64_t step = last.count == 1 ? y - last.y : last.step;
            const bool next = last.count == 1 ? step > 0 && step <= kMaxSide : y == run_next_;
            if (next && grow(last, y, step, b1))
                return true;
        }
    }
    const int b0 = int((y + stamp.top) >> kBandShift);
    const std::size_t spans = std::size_t(b1 - b0 + 1);
    const bool roomy = count_ < pending_.size() && inked_ < inks_.size() && ordered_ + spans <= lists_.Entries()
        && (count_ == 0 || std::size_t(std::max(band_hi_, b1) - std::min(band_lo_, b0)) < lists_.Bands());
    if (!roomy)
        execute(false);
    if (count_ == 0) {
        band_lo_ = b0;
        band_hi_ = b1;
    } else {
        band_lo_ = std::min(band_lo_, b0);
        band_hi_ = std::max(band_hi_, b1);
    }
    pending_[count_++] = TStampCopy{&stamp, std::int32_t(x), std::int32_t(y), 1, 0, std::uint32_t(inked_), 0};
    inks_[inked_++] = ink_;
    ordered_ += spans;
    run_band_ = b1;
    return true;
}

std::uint32_t* TStampEngine::bits()
{
    // QPainter on a picture reads and writes its pixels directly, so the stamps can write the
    // same memory while the canvas's painter stays open.
    if (!bits_)
        bits_ = reinterpret_cast<std::uint32_t*>(target_->bits());
    return bits_;
}

void TStampEngine::execute(bool final)
{
    if (count_ > 0) {
        lists_.Copy(bits(), pending_.data(), count_, inks_.data(), band_lo_, band_hi_, ordered_, blank_);
        count_ = ordered_ = inked_ = 0;
        band_lo_ = 0;
        band_hi_ = -1;
    }
    if (final && blank_.Blank())
        blank_.Finish(bits());
}

void TStampEngine::Finish()
{
    again_ = nullptr;
    if (target_ && !target_->isNull())
        execute(true);
    cuts_.clear();
}

void TStampEngine::Release()
{
    Finish();
    bits_ = nullptr;
}
