#include "platform/canvas.h"

#include "platform/qt_drawing.h"
#include "platform/stamp_engine.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QPolygonF>
#include <algorithm>
#include <cstdint>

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
        return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (x - a.x()) * (b.y() - a.y()) / (b.x() - a.x())); };
    };
    auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return QPointF(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()), y); };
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

void TCanvas::changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::Polygon(const TPoint* points, int last_index)
{
    if (last_index < 0)
        return;
    const int count = last_index + 1;
    // The stamps know the picture's size, so the common case asks nothing of it.
    if (stamps_->Draw(*Pen, *Brush, points, count)) {
        changed();
        return;
    }
    if (!drawable())
        return;
    std::int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min<std::int64_t>(minX, points[i].x);
        maxX = std::max<std::int64_t>(maxX, points[i].x);
        minY = std::min<std::int64_t>(minY, points[i].y);
        maxY = std::max<std::int64_t>(maxY, points[i].y);
    }
    QPainter& p = *painter();
    if (minX >= -kFar && maxX <= kFar && minY >= -kFar && maxY <= kFar) {
        QPolygon polygon(count);
        for (int i = 0; i < count; ++i)
            polygon.setPoint(i, points[i].x, points[i].y);
        DrawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    } else {
        // The box's sides lie beyond the reach of the pen, so their outline stays unseen.
        const double margin = 4.0 + std::clamp(Pen->Width, 1, 1 << 20);
        const QPolygonF polygon = clipped(points, count, -margin, -margin, target_->width() + margin,
                                          target_->height() + margin);
        if (polygon.size() > 0)
            DrawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    }
    closeCorners(points, count, minX < maxX || minY < maxY);
    changed();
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
    changed();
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
    changed();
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
    changed();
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
