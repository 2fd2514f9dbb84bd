/*
 * Turns the program's pen and brush values into Qt's. QtPen and QtBrush give colour, width and
 * style, while QtPenMode gives the raster operation that has to be set on the painter separately,
 * as DrawShape does.
 */
#include "paint/qt_drawing.h"

namespace {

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
    // Reached only by a value outside the enumeration, which is drawn solid.
    return Qt::SolidLine;
}

} // namespace

// The pen is Qt's source and the pixel underneath its destination; merge is OR and mask is AND.
// With pmMaskPenNot, a pen byte 0xF0 over 0x3C gives 0xF0 & 0xC3 = 0xC0. The default takes the
// plain modes, whose fixed black or white comes from PenColour.
QPainter::CompositionMode QtPenMode(TPenMode mode)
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

QPen QtPen(const TPen& pen)
{
    if (pen.Mode == pmNop)
        return QPen(Qt::NoPen);
    // Width 0 is Qt's cosmetic one-pixel pen, which draws exactly the pixels of a width-1 line.
    QPen q(ColorToQColor(PenColour(pen)), pen.Width <= 1 ? 0 : pen.Width, qtPenStyle(pen.Style));
    // Qt's default bevel join would cut off the corners of a wide outline.
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

QBrush QtBrush(const TBrush& brush)
{
    return brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(brush.Color));
}
