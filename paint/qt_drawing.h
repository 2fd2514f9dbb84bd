#pragma once

#include "paint/brush.h"
#include "paint/pen.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

// Pens and brushes as QPainter takes them, shared by the canvas and the stamps it records.

QPen QtPen(const TPen& pen);
QBrush QtBrush(const TBrush& brush);
QPainter::CompositionMode QtPenMode(TPenMode mode);

// Copy-like modes that write the pen colour whatever lies underneath.
inline bool PlainPenMode(TPenMode mode)
{
    return mode == pmCopy || mode == pmBlack || mode == pmWhite || mode == pmNop;
}

// The colour a plain pen writes.
inline TColor PenColour(const TPen& pen)
{
    return pen.Mode == pmBlack ? clBlack : pen.Mode == pmWhite ? clWhite : pen.Color;
}

// Pen modes other than copy apply to the outline only, so the fill is drawn on its own first.
template <class Draw>
void DrawShape(QPainter& p, const TPen& pen, const TBrush& brush, Draw draw)
{
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (PlainPenMode(pen.Mode)) {
        p.setPen(QtPen(pen));
        p.setBrush(QtBrush(brush));
        draw();
        return;
    }
    if (brush.Style != bsClear) {
        p.setPen(Qt::NoPen);
        p.setBrush(QtBrush(brush));
        draw();
    }
    p.setCompositionMode(QtPenMode(pen.Mode));
    p.setPen(QtPen(pen));
    p.setBrush(Qt::NoBrush);
    draw();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
