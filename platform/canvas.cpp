#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cstdint>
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

TCanvas::TCanvas() : Pen(&pen_), Brush(&brush_), Font(&font_) {}

TCanvas::~TCanvas() { Flush(); }

void TCanvas::SetTarget(QImage* image)
{
    Flush();
    target_ = image;
}

void TCanvas::Flush()
{
    if (painter_)
        painter_->end();
    painter_.reset();
}

bool TCanvas::drawable() const { return target_ && !target_->isNull(); }

QPainter* TCanvas::painter()
{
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
    if (!drawable() || last_index < 0)
        return;
    QPolygon polygon(last_index + 1);
    for (int i = 0; i <= last_index; ++i)
        polygon.setPoint(i, clampFar(points[i].x), clampFar(points[i].y));
    QPainter& p = *painter();
    drawShape(p, *Pen, *Brush, [&] { p.drawPolygon(polygon); });
    changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!drawable())
        return;
    const int left = clampFar(std::min(x1, x2)), right = clampFar(std::max(x1, x2));
    const int top = clampFar(std::min(y1, y2)), bottom = clampFar(std::max(y1, y2));
    QPainter& p = *painter();
    drawShape(p, *Pen, *Brush, [&] { p.drawRect(left, top, right - left, bottom - top); });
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
