/*
 * Paints the fill first and the outline over its edge; a changed brush colour asks for a repaint.
 */
#include "forms/shape.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    pen_.Color = clBlack;
    pen_.Width = 1;
}

void TShape::SetBrushColor(TColor color)
{
    if (brush_.Color == color)
        return;
    brush_.Color = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // An outline reaches one pixel past its rectangle: for a 10 x 10 widget, a 9 x 9 box fills it
    // exactly.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    if (brush_.Style != bsClear)
        p.fillRect(box, ColorToQColor(brush_.Color));
    p.setPen(QPen(ColorToQColor(pen_.Color), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}
