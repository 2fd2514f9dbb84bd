#include "graphics/canvas.h"

#include "base/corner_box.h"
#include "graphics/engine/stamp_engine.h"
#include "paint/qt_drawing.h"

#include <QPolygon>
#include <QPolygonF>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Far enough outside any picture that nothing drawn there shows in it, and near enough that
// QPainter's own arithmetic has room.
constexpr std::int64_t kFar = 1 << 24;

int clampFar(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

// Cuts a polygon to a box by its four sides in turn. Corners inside stay where they are and new
// ones lie on the old edges, so every edge keeps its slope; the parity of every point inside the
// box is kept too, and the pieces along the box's sides lie outside the picture.
QPolygonF clipped(const TPoint* points, int count, double left, double top, double right, double bottom)
{
    QPolygonF poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = QPointF(points[i].x, points[i].y);
    auto side = [&poly](auto inside, auto cross) {
        QPolygonF out;
        for (qsizetype i = 0; i < poly.size(); ++i) {
            const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina)
                out << a;
            if (ina != inb)
                out << cross(a, b);
        }
        poly = out;
    };
    auto atX = [](double x) {
        return
            [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (x - a.x()) * (b.y() - a.y()) / (b.x() - a.x())); };
    };
    auto atY = [](double y) {
        return
            [y](QPointF a, QPointF b) { return QPointF(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()), y); };
    };
    side([&](QPointF p) { return p.x() >= left; }, atX(left));
    side([&](QPointF p) { return p.x() <= right; }, atX(right));
    side([&](QPointF p) { return p.y() >= top; }, atY(top));
    side([&](QPointF p) { return p.y() <= bottom; }, atY(bottom));
    return poly;
}

} // namespace

TCanvas::TCanvas() : Pen(&pen_), Brush(&brush_), Font(&font_), stamps_(std::make_unique<TStampEngine>()) {}

TCanvas::~TCanvas() { Flush(); }

void TCanvas::SetTarget(QImage* image, bool blank)
{
    Flush();
    target_ = image;
    stamps_->SetTarget(image, blank);
}

void TCanvas::Flush()
{
    stamps_->Release();
    // Whoever shows the picture reads it through here, so what it was told is now shown.
    told_left_ = told_right_ = 0;
    if (painter_)
        painter_->end();
    painter_.reset();
}

bool TCanvas::drawable() const { return target_ && !target_->isNull(); }

QPainter* TCanvas::painter()
{
    stamps_->Finish();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(target_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return painter_.get();
}

namespace {

// Cuts a box whose right and bottom lie just outside it to the picture; an empty box stays empty.
void cutToPicture(const QImage* target, std::int64_t& left, std::int64_t& top, std::int64_t& right,
                  std::int64_t& bottom)
{
    const std::int64_t w = target ? target->width() : 0, h = target ? target->height() : 0;
    left = std::clamp<std::int64_t>(left, 0, w);
    right = std::clamp<std::int64_t>(right, left, w);
    top = std::clamp<std::int64_t>(top, 0, h);
    bottom = std::clamp<std::int64_t>(bottom, top, h);
}

} // namespace

// Right and bottom lie just outside the changed part; it is cut to the picture.
void TCanvas::changed(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (!OnChange)
        return;
    cutToPicture(target_, left, top, right, bottom);
    OnChange(TRect(std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)));
}

// QPainter on a picture reads and writes its pixels directly, so they can be written here while
// the painter stays open; the stamps are finished first.
std::uint32_t* TCanvas::pixels()
{
    stamps_->Finish();
    return reinterpret_cast<std::uint32_t*>(target_->bits());
}

void TCanvas::PolygonColumn(const TPoint* points, int last_index, int copies, int step, const TColor* pens,
                            const TColor* brushes)
{
    if (last_index < 0 || copies < 1)
        return;
    const int count = last_index + 1;
    std::vector<TPoint> at(points, points + count);
    for (int done = 0; done < copies;) {
        for (int i = 0; i < count; ++i)
            at[std::size_t(i)].y = std::int32_t(std::int64_t(points[i].y) + std::int64_t(done) * step);
        const int n
            = stamps_->DrawColumn(*Pen, *Brush, at.data(), count, copies - done, step, pens + done, brushes + done);
        if (n == 0) {
            Pen->Color = pens[done];
            Brush->Color = brushes[done];
            Polygon(at.data(), last_index);
            ++done;
            continue;
        }
        Pen->Color = pens[done + n - 1];
        Brush->Color = brushes[done + n - 1];
        if (OnChange) {
            const TCornerBox box = TCornerBox::Of(at.data(), count);
            const std::int64_t down = std::int64_t(n - 1) * step;
            tell(box.left, box.top + std::min<std::int64_t>(down, 0), box.right + 1,
                 box.bottom + std::max<std::int64_t>(down, 0) + 1);
        }
        done += n;
    }
}

// A stamp's box, cut to the picture, is told unless it lies inside what was told already; the
// owner is told the whole box, since the space between two boxes was never told.
void TCanvas::tell(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (left >= told_left_ && right <= told_right_ && top >= told_top_ && bottom <= told_bottom_)
        return;
    cutToPicture(target_, left, top, right, bottom);
    if (left >= right || top >= bottom)
        return;
    if (told_left_ < told_right_) {
        if (left >= told_left_ && right <= told_right_ && top >= told_top_ && bottom <= told_bottom_)
            return;
        left = std::min(left, told_left_);
        top = std::min(top, told_top_);
        right = std::max(right, told_right_);
        bottom = std::max(bottom, told_bottom_);
    }
    told_left_ = left;
    told_top_ = top;
    told_right_ = right;
    told_bottom_ = bottom;
    changed(left, top, right, bottom);
}

void TCanvas::Polygon(const TPoint* points, int last_index, THashSlots::Hint* hint)
{
    if (last_index < 0)
        return;
    const int count = last_index + 1;
    auto report = [&](bool stamped) {
        if (!OnChange)
            return;
        const TCornerBox b = TCornerBox::Of(points, count);
        if (stamped)
            tell(b.left, b.top, b.right + 1, b.bottom + 1);
        else
            changed(b.left, b.top, b.right + 1, b.bottom + 1);
    };
    // The stamps know the picture's size, so the common case asks nothing of it.
    if (stamps_->Draw(*Pen, *Brush, points, count, hint)) {
        report(true);
        return;
    }
    if (!drawable())
        return;
    const TCornerBox box = TCornerBox::Of(points, count);
    QPainter& p = *painter();
    if (box.left >= -kFar && box.right <= kFar && box.top >= -kFar && box.bottom <= kFar) {
        QPolygon polygon(count);
        for (int i = 0; i < count; ++i)
            polygon.setPoint(i, points[i].x, points[i].y);
        DrawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    } else {
        // The box's sides lie beyond the reach of the pen, so their outline stays unseen.
        const double margin = 4.0 + std::clamp(Pen->Width, 1, 1 << 20);
        const QPolygonF polygon
            = clipped(points, count, -margin, -margin, target_->width() + margin, target_->height() + margin);
        if (polygon.size() > 0)
            DrawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    }
    closeCorners(points, count, box.left < box.right || box.top < box.bottom);
    report(false);
}

// QPainter leaves out a corner or two of a thin outline; the outline of a polygon holds all its
// corners. Pens that read the picture keep QPainter's pixels: a second touch would undo them.
void TCanvas::closeCorners(const TPoint* points, int count, bool extended)
{
    const bool solid = Pen->Style == psSolid || Pen->Style == psInsideFrame;
    if (!extended || !solid || Pen->Width > 1 || Pen->Mode == pmNop || !PlainPenMode(Pen->Mode))
        return;
    auto* bits = reinterpret_cast<std::uint32_t*>(target_->bits());
    const qsizetype stride = target_->bytesPerLine() / qsizetype(sizeof(std::uint32_t));
    const std::uint32_t colour = ColorToRgb(PenColour(*Pen));
    for (int i = 0; i < count; ++i)
        if (points[i].x >= 0 && points[i].y >= 0 && points[i].x < target_->width() && points[i].y < target_->height())
            bits[qsizetype(points[i].y) * stride + points[i].x] = colour;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!drawable())
        return;
    const int left = clampFar(std::min(x1, x2)), right = clampFar(std::max(x1, x2));
    const int top = clampFar(std::min(y1, y2)), bottom = clampFar(std::max(y1, y2));
    QPainter& p = *painter();
    DrawShape(p, *Pen, *Brush, [&] { p.drawRect(left, top, right - left, bottom - top); });
    changed(left, top, std::int64_t(right) + 1, std::int64_t(bottom) + 1);
}

// The waiting copies of texts' stamps point into the measures kept, so they are copied out
// before the measures are dropped.
TTextMetrics& TCanvas::texts()
{
    if (!texts_.Keeps(*Font))
        stamps_->Finish();
    texts_.Use(*Font);
    return texts_;
}

TTextMetrics::Measures& TCanvas::measures(const String& text, THashSlots::Hint* hint)
{
    TTextMetrics& metrics = texts();
    if (metrics.Full())
        stamps_->Finish();
    return metrics.Of(text, hint);
}

void TCanvas::TextOut(int x, int y, const String& text, THashSlots::Hint* hint)
{
    if (!drawable() || text.empty())
        return;
    TTextMetrics::Measures& m = measures(text, hint);
    const bool boxed = Brush->Style != bsClear;
    if (!boxed && m.ink) {
        const TStamp& s = *m.ink;
        // QPainter leaves out some pixels of an underline or a strike-out line that it clips.
        const bool cut = !(Font->Style & (fsUnderline | fsStrikeOut));
        if (stamps_->DrawKept(s, x, y, TInks{{ColorToRgb(Font->Color), 0}}, cut)) {
            if (OnChange && !s.Empty())
                tell(std::int64_t(x) + s.left, std::int64_t(y) + s.top, std::int64_t(x) + s.right,
                     std::int64_t(y) + s.bottom);
            return;
        }
    }
    // Only the ink shows of a text on a clear brush.
    const TRect b = boxed || !m.ink ? m.bounds : TRect(m.ink->left, m.ink->top, m.ink->right, m.ink->bottom);
    const std::int64_t left = std::int64_t(x) + b.Left, top = std::int64_t(y) + b.Top;
    const std::int64_t right = std::int64_t(x) + b.Right, bottom = std::int64_t(y) + b.Bottom;
    // Text that changes nothing on the picture is skipped, which also keeps its coordinates in range.
    if (b.IsEmpty() || left >= target_->width() || top >= target_->height() || right <= 0 || bottom <= 0)
        return;
    QPainter& p = *painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (boxed)
        p.fillRect(QRect(x, y, m.advance, texts_.Height()), ColorToQColor(Brush->Color));
    p.setFont(texts_.Font());
    p.setPen(ColorToQColor(Font->Color));
    p.drawText(x, y + texts_.Ascent(), ToQString(text));
    changed(left, top, right, bottom);
}

TRect TCanvas::TextBounds(const String& text)
{
    if (text.empty())
        return TRect();
    return measures(text).bounds;
}

int TCanvas::TextWidth(const String& text, THashSlots::Hint* hint)
{
    return text.empty() ? 0 : measures(text, hint).advance;
}

int TCanvas::TextHeight(const String& text)
{
    (void)text;
    return texts().Height();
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
    p.fillRect(QRect(int(left), int(top), int(right - left), int(bottom - top)), ColorToQColor(Brush->Color));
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
    std::int64_t w
        = std::min<std::int64_t>(std::int64_t(dest.Right) - dest.Left, std::int64_t(source.Right) - source.Left);
    std::int64_t h
        = std::min<std::int64_t>(std::int64_t(dest.Bottom) - dest.Top, std::int64_t(source.Bottom) - source.Top);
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
    const std::uint32_t* from = canvas->pixels();
    const qsizetype fromStride = canvas->target_->bytesPerLine() / qsizetype(sizeof(std::uint32_t));
    std::uint32_t* to = pixels();
    const qsizetype toStride = target_->bytesPerLine() / qsizetype(sizeof(std::uint32_t));
    // Within one picture a copy downwards must take the lowest row first.
    const bool upwards = canvas == this && dy > sy;
    for (std::int64_t k = 0; k < h; ++k) {
        const std::int64_t row = upwards ? h - 1 - k : k;
        std::memmove(to + (dy + row) * toStride + dx, from + (sy + row) * fromStride + sx,
                     std::size_t(w) * sizeof(std::uint32_t));
    }
    changed(dx, dy, dx + w, dy + h);
}
