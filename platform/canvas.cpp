#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Far enough outside any picture that clamping a straight edge there changes no pixel in it.
constexpr std::int64_t kFar = 1 << 24;

int clampFar(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

Qt::PenStyle qtPenStyle(TPenStyle style)
{
    switch (style) {
    case psSolid:
    case psInsideFrame: return Qt::SolidLine;
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

QPainter::CompositionMode qtPenMode(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QPen qtPen(const TPen& pen)
{
    if (pen.Mode == pmNop)
        return QPen(Qt::NoPen);
    TColor color = pen.Color;
    if (pen.Mode == pmBlack)
        color = clBlack;
    else if (pen.Mode == pmWhite)
        color = clWhite;
    // Width 0 is Qt's cosmetic one-pixel pen, which draws exactly the pixels of a width-1 line.
    QPen q(ColorToQColor(color), pen.Width <= 1 ? 0 : pen.Width, qtPenStyle(pen.Style));
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

QBrush qtBrush(const TBrush& brush)
{
    return brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(brush.Color));
}

// Pen modes other than copy apply to the outline only, so the fill is drawn on its own first.
template <class Draw>
void drawShape(QPainter& p, const TPen& pen, const TBrush& brush, Draw draw)
{
    const bool plainPen = pen.Mode == pmCopy || pen.Mode == pmBlack || pen.Mode == pmWhite
        || pen.Mode == pmNop;
    if (plainPen) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(qtPen(pen));
        p.setBrush(qtBrush(brush));
        draw();
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush.Style != bsClear) {
        p.setPen(Qt::NoPen);
        p.setBrush(qtBrush(brush));
        draw();
    }
    p.setCompositionMode(qtPenMode(pen.Mode));
    p.setPen(qtPen(pen));
    p.setBrush(Qt::NoBrush);
    draw();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

// Every pixel QPainter sets for a polygon depends only on the corners relative to each other, the
// pen and the brush: the corners are whole pixels, nothing is antialiased and, with an opaque
// colour in copy mode, nothing depends on what lay underneath. So the pixels of one combination,
// drawn once, serve every later polygon of it at any offset within the picture.
class TCanvas::Stamps {
public:
    // False when the polygon must go to QPainter (a pen mode, style or width that reads or
    // patterns, too many corners, too large a shape, a cut at an edge); otherwise it is drawn.
    bool Draw(std::uint32_t* bits, qsizetype stride, int width, int height, const TPen& pen,
              const TBrush& brush, const TPoint* points, int count)
    {
        if (!eligible(pen) || count > kMaxCorners)
            return false;
        Key key;
        const bool noPen = pen.Mode == pmNop || pen.Style == psClear;
        const TColor penColor = pen.Mode == pmBlack ? clBlack : pen.Mode == pmWhite ? clWhite : pen.Color;
        key.words[0] = noPen ? 0 : 1;
        key.words[1] = noPen ? 0 : ColorToRgb(penColor);
        key.words[2] = brush.Style == bsClear ? 0 : 1;
        key.words[3] = brush.Style == bsClear ? 0 : ColorToRgb(brush.Color);
        key.size = 4;
        const std::int64_t x0 = points[0].x, y0 = points[0].y;
        std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 1; i < count; ++i) {
            const std::int64_t dx = points[i].x - x0, dy = points[i].y - y0;
            minX = std::min(minX, dx);
            maxX = std::max(maxX, dx);
            minY = std::min(minY, dy);
            maxY = std::max(maxY, dy);
            key.words[key.size++] = static_cast<std::uint32_t>(dx);
            key.words[key.size++] = static_cast<std::uint32_t>(dy);
        }
        if (maxX - minX > kMaxSide || maxY - minY > kMaxSide)
            return false;
        const Stamp* stamp = find(key, pen, brush, points, count, minX + x0, minY + y0, maxX + x0, maxY + y0);
        return paint(*stamp, bits, stride, width, height, x0, y0);
    }

private:
    static constexpr int kMaxCorners = 32;
    static constexpr std::int64_t kMaxSide = 256;
    static constexpr std::size_t kMaxStamps = 4096;
    static constexpr int kMargin = 2;
    static constexpr int kRecent = 4;

    // The colours, then every corner relative to the first.
    struct Key {
        std::uint32_t words[4 + 2 * (kMaxCorners - 1)];
        int size;

        bool operator==(const Key& other) const
        {
            if (size != other.size)
                return false;
            for (int i = 0; i < size; ++i)
                if (words[i] != other.words[i])
                    return false;
            return true;
        }
        std::u32string text() const { return std::u32string(words, words + size); }
    };
    // A run of drawn pixels in one row, relative to the first corner, and where its colours are kept.
    struct Segment {
        std::int32_t dx, dy, length, offset;
    };
    // The box holds every segment, right and bottom excluded.
    struct Stamp {
        std::vector<Segment> segments;
        std::vector<QRgb> pixels;
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    };

    static bool eligible(const TPen& pen)
    {
        const bool plainMode = pen.Mode == pmCopy || pen.Mode == pmBlack || pen.Mode == pmWhite
            || pen.Mode == pmNop;
        const bool plainStyle = pen.Style == psSolid || pen.Style == psInsideFrame || pen.Style == psClear;
        return plainMode && plainStyle && pen.Width <= 1;
    }

    // A map alternates between a few combinations (its cells, towns and towers), so the last
    // few are looked at before the table, the latest first.
    const Stamp* find(const Key& key, const TPen& pen, const TBrush& brush, const TPoint* points, int count,
                      std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY)
    {
        if (recentCount_ > 0 && recent_[last_].key == key)
            return recent_[last_].stamp;
        for (int i = 0; i < recentCount_; ++i)
            if (i != last_ && recent_[i].key == key) {
                last_ = i;
                return recent_[i].stamp;
            }
        const std::u32string text = key.text();
        auto found = stamps_.find(text);
        if (found == stamps_.end()) {
            if (stamps_.size() >= kMaxStamps) {
                Execute();
                stamps_.clear();
                recentCount_ = 0;
            }
            found = stamps_.emplace(text, make(pen, brush, points, count, minX, minY, maxX, maxY)).first;
        }
        if (recentCount_ < kRecent) {
            last_ = recentCount_++;
        } else {
            last_ = next_;
            next_ = (next_ + 1) % kRecent;
        }
        recent_[last_] = Recent{key, &found->second};
        return &found->second;
    }

    static Stamp make(const TPen& pen, const TBrush& brush, const TPoint* points, int count,
                      std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY)
    {
        const int w = int(maxX - minX) + 1 + 2 * kMargin, h = int(maxY - minY) + 1 + 2 * kMargin;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPolygon polygon(count);
        for (int i = 0; i < count; ++i)
            polygon.setPoint(i, int(points[i].x - minX) + kMargin, int(points[i].y - minY) + kMargin);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            drawShape(p, pen, brush, [&] { p.drawPolygon(polygon); });
        }
        // From image pixels to positions relative to the first corner.
        const std::int64_t ox = minX - kMargin - points[0].x, oy = minY - kMargin - points[0].y;
        Stamp stamp;
        stamp.left = stamp.top = std::numeric_limits<std::int64_t>::max();
        stamp.right = stamp.bottom = std::numeric_limits<std::int64_t>::min();
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w;) {
                if (qAlpha(row[x]) == 0) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < w && qAlpha(row[end]) != 0)
                    ++end;
                const Segment seg{std::int32_t(x + ox), std::int32_t(y + oy), end - x,
                                  std::int32_t(stamp.pixels.size())};
                stamp.pixels.insert(stamp.pixels.end(), row + x, row + end);
                stamp.segments.push_back(seg);
                stamp.left = std::min<std::int64_t>(stamp.left, seg.dx);
                stamp.right = std::max<std::int64_t>(stamp.right, seg.dx + seg.length);
                stamp.top = std::min<std::int64_t>(stamp.top, seg.dy);
                stamp.bottom = std::max<std::int64_t>(stamp.bottom, seg.dy + 1);
                x = end;
            }
        }
        stamp.segments.shrink_to_fit();
        stamp.pixels.shrink_to_fit();
        return stamp;
    }

    // QPainter leaves out some outline pixels of a polygon that it clips, so a polygon that
    // crosses an edge of the picture is left to it (false); one wholly outside draws nothing.
    bool paint(const Stamp& stamp, std::uint32_t* bits, qsizetype stride, int width, int height,
               std::int64_t x0, std::int64_t y0)
    {
        if (stamp.segments.empty() || x0 + stamp.right <= 0 || x0 + stamp.left >= width
            || y0 + stamp.bottom <= 0 || y0 + stamp.top >= height)
            return true;
        if (x0 + stamp.left < 0 || x0 + stamp.right > width || y0 + stamp.top < 0
            || y0 + stamp.bottom > height)
            return false;
        bits_ = bits;
        stride_ = stride;
        height_ = height;
        pending_.push_back(Op{&stamp, std::int32_t(x0), std::int32_t(y0)});
        return true;
    }

public:
    // Copies the pending stamps into the picture. Walking the picture band by band, each band's
    // stamps in the order they were drawn, gives every pixel the same last writer as drawing them
    // one by one, while a band's rows stay in the cache; drawn one by one, a map's cells run down
    // its columns and every row of a cell lands in another cache line.
    void Execute()
    {
        if (pending_.empty())
            return;
        const int bands = (height_ + kBand - 1) / kBand;
        first_.assign(std::size_t(bands) + 1, 0);
        for (const Op& op : pending_)
            for (int b = band(op.y + op.stamp->top); b <= band(op.y + op.stamp->bottom - 1); ++b)
                ++first_[std::size_t(b) + 1];
        for (int b = 0; b < bands; ++b)
            first_[std::size_t(b) + 1] += first_[std::size_t(b)];
        order_.resize(first_[std::size_t(bands)]);
        next_free_.assign(first_.begin(), first_.end() - 1);
        for (const Op& op : pending_)
            for (int b = band(op.y + op.stamp->top); b <= band(op.y + op.stamp->bottom - 1); ++b)
                order_[next_free_[std::size_t(b)]++] = op;
        for (int b = 0; b < bands; ++b) {
            const std::int64_t lo = std::int64_t(b) * kBand, hi = lo + kBand;
            for (std::uint32_t k = first_[std::size_t(b)]; k < first_[std::size_t(b) + 1]; ++k) {
                const Op& op = order_[k];
                std::uint32_t* origin = bits_ + op.y * stride_ + op.x;
                const QRgb* pixels = op.stamp->pixels.data();
                const bool whole = op.y + op.stamp->top >= lo && op.y + op.stamp->bottom <= hi;
                for (const Segment& seg : op.stamp->segments)
                    if (whole || (op.y + seg.dy >= lo && op.y + seg.dy < hi))
                        copy(origin + seg.dy * stride_ + seg.dx, pixels + seg.offset, seg.length);
            }
        }
        pending_.clear();
    }

private:
    static constexpr int kBand = 16;
    static int band(std::int64_t y) { return int(y / kBand); }

    // Segments are a few pixels long: fixed-size moves beat a general memcpy call on each.
    static void copy(std::uint32_t* to, const QRgb* from, int length)
    {
        if (length < 4) {
            for (; length > 0; --length)
                *to++ = *from++;
            return;
        }
        // The last move overlaps the one before it instead of ending in single pixels.
        const int last = length - 4;
        for (int i = 0; i < last; i += 4)
            std::memcpy(to + i, from + i, 4 * sizeof(QRgb));
        std::memcpy(to + last, from + last, 4 * sizeof(QRgb));
    }

    struct Recent {
        Key key;
        const Stamp* stamp;
    };
    // A stamp waiting to be copied, with the position of its first corner.
    struct Op {
        const Stamp* stamp;
        std::int32_t x, y;
    };
    std::vector<Op> pending_;
    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> first_, next_free_;
    std::vector<Op> order_;
    Recent recent_[kRecent];
    int recentCount_ = 0;
    int last_ = 0;
    int next_ = 0;
    std::unordered_map<std::u32string, Stamp> stamps_;
};

TCanvas::TCanvas() : Pen(&pen_), Brush(&brush_), Font(&font_), stamps_(std::make_unique<Stamps>()) {}

TCanvas::~TCanvas() { Flush(); }

void TCanvas::SetTarget(QImage* image)
{
    Flush();
    target_ = image;
}

void TCanvas::Flush()
{
    stamps_->Execute();
    pixels_ = nullptr;
    if (painter_)
        painter_->end();
    painter_.reset();
}

bool TCanvas::drawable() const { return target_ && !target_->isNull(); }

QPainter* TCanvas::painter()
{
    stamps_->Execute();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(target_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return painter_.get();
}

// QPainter on a picture reads and writes its pixels directly, so the stamps can write the same
// memory while the painter stays open. The bitmap hands its picture out only after Flush, which
// forgets this pointer, so the picture is never shared while it is drawn on this way.
std::uint32_t* TCanvas::pixels()
{
    if (!pixels_) {
        pixels_ = reinterpret_cast<std::uint32_t*>(target_->bits());
        stride_ = target_->bytesPerLine() / qsizetype(sizeof(std::uint32_t));
        width_ = target_->width();
        height_ = target_->height();
    }
    return pixels_;
}

// Right and bottom lie just outside the changed part; it is cut to the picture.
void TCanvas::changed(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (!OnChange)
        return;
    const std::int64_t w = target_ ? target_->width() : 0, h = target_ ? target_->height() : 0;
    left = std::clamp<std::int64_t>(left, 0, w);
    right = std::clamp<std::int64_t>(right, left, w);
    top = std::clamp<std::int64_t>(top, 0, h);
    bottom = std::clamp<std::int64_t>(bottom, top, h);
    OnChange(TRect(std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)));
}

namespace {

// The box of a polygon's corners, both edges included, as the changed part of the picture.
void cornerBox(const TPoint* points, int count, std::int64_t box[4])
{
    box[0] = box[2] = points[0].x;
    box[1] = box[3] = points[0].y;
    for (int i = 1; i < count; ++i) {
        box[0] = std::min<std::int64_t>(box[0], points[i].x);
        box[1] = std::min<std::int64_t>(box[1], points[i].y);
        box[2] = std::max<std::int64_t>(box[2], points[i].x);
        box[3] = std::max<std::int64_t>(box[3], points[i].y);
    }
}

} // namespace

void TCanvas::Polygon(const TPoint* points, int last_index)
{
    if (last_index < 0 || (!pixels_ && !drawable()))
        return;
    std::uint32_t* bits = pixels();
    auto report = [&] {
        if (!OnChange)
            return;
        std::int64_t box[4];
        cornerBox(points, last_index + 1, box);
        changed(box[0], box[1], box[2] + 1, box[3] + 1);
    };
    if (stamps_->Draw(bits, stride_, width_, height_, *Pen, *Brush, points, last_index + 1)) {
        report();
        return;
    }
    QPolygon polygon(last_index + 1);
    for (int i = 0; i <= last_index; ++i)
        polygon.setPoint(i, clampFar(points[i].x), clampFar(points[i].y));
    QPainter& p = *painter();
    drawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    report();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!drawable())
        return;
    const int left = clampFar(std::min(x1, x2)), right = clampFar(std::max(x1, x2));
    const int top = clampFar(std::min(y1, y2)), bottom = clampFar(std::max(y1, y2));
    QPainter& p = *painter();
    drawShape(p, *Pen, *Brush, [&] { p.drawRect(left, top, right - left, bottom - top); });
    changed(left, top, std::int64_t(right) + 1, std::int64_t(bottom) + 1);
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    if (!drawable() || text.empty())
        return;
    const QString qtext = ToQString(text);
    const QFont qfont = Font->ToQFont();
    const QFontMetrics metrics(qfont);
    const std::int64_t w = metrics.horizontalAdvance(qtext), h = metrics.height();
    // Text wholly outside the picture is skipped, which also keeps its coordinates in range.
    if (x >= target_->width() || y >= target_->height() || std::int64_t(x) + w <= 0
        || std::int64_t(y) + h <= 0)
        return;
    QPainter& p = *painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Brush->Style != bsClear)
        p.fillRect(QRect(x, y, int(w), int(h)), ColorToQColor(Brush->Color));
    p.setFont(qfont);
    p.setPen(ColorToQColor(Font->Color));
    p.drawText(x, y + metrics.ascent(), qtext);
    // Some glyphs reach beyond their advance, or above or below the line.
    const QRect ink = metrics.boundingRect(qtext).translated(x, y + metrics.ascent());
    changed(std::min<std::int64_t>(x, ink.left()), std::min<std::int64_t>(y, ink.top()),
            std::max<std::int64_t>(x + w, std::int64_t(ink.right()) + 1),
            std::max<std::int64_t>(y + h, std::int64_t(ink.bottom()) + 1));
}

int TCanvas::TextWidth(const String& text)
{
    return QFontMetrics(Font->ToQFont()).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const String& text)
{
    (void)text;
    return QFontMetrics(Font->ToQFont()).height();
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!drawable() || Brush->Style == bsClear)
        return;
    const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.Right, target_->width());
    const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, target_->height());
    if (left >= right || top >= bottom)
        return;
    QPainter& p = *painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(int(left), int(top), int(right - left), int(bottom - top)),
               ColorToQColor(Brush->Color));
    changed(left, top, right, bottom);
}

TRect TCanvas::GetClipRect() const
{
    if (!target_)
        return TRect();
    return TRect(0, 0, target_->width(), target_->height());
}

TColor TCanvas::GetPixel(int x, int y)
{
    if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return clNone;
    Flush();
    return RgbToColor(target_->pixel(x, y));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source)
{
    if (!canvas || !drawable() || !canvas->drawable())
        return;
    std::int64_t dx = dest.Left, dy = dest.Top, sx = source.Left, sy = source.Top;
    std::int64_t w = std::min<std::int64_t>(std::int64_t(dest.Right) - dest.Left,
                                            std::int64_t(source.Right) - source.Left);
    std::int64_t h = std::min<std::int64_t>(std::int64_t(dest.Bottom) - dest.Top,
                                            std::int64_t(source.Bottom) - source.Top);
    // Cut at the near edges of both pictures, moving the other corner along, then at the far ones.
    const std::int64_t cutX = std::max<std::int64_t>({0, -dx, -sx}), cutY = std::max<std::int64_t>({0, -dy, -sy});
    dx += cutX;
    sx += cutX;
    w -= cutX;
    dy += cutY;
    sy += cutY;
    h -= cutY;
    w = std::min<std::int64_t>({w, target_->width() - dx, canvas->target_->width() - sx});
    h = std::min<std::int64_t>({h, target_->height() - dy, canvas->target_->height() - sy});
    if (w <= 0 || h <= 0)
        return;
    canvas->stamps_->Execute();
    stamps_->Execute();
    const std::uint32_t* from = canvas->pixels();
    const qsizetype fromStride = canvas->stride_;
    std::uint32_t* to = pixels();
    // Within one picture a copy downwards must take the lowest row first.
    const bool upwards = canvas == this && dy > sy;
    for (std::int64_t k = 0; k < h; ++k) {
        const std::int64_t row = upwards ? h - 1 - k : k;
        std::memmove(to + (dy + row) * stride_ + dx, from + (sy + row) * fromStride + sx,
                     std::size_t(w) * sizeof(std::uint32_t));
    }
    changed(dx, dy, dx + w, dy + h);
}
