#pragma once

#include "base/color.h"
#include "model/hex.h"
#include "test_support/hex_bez_vyplne.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <vector>

// Cells as plain QPainter draws them in list order on a white picture, for comparing with the
// canvas: a thin solid outline holds every corner, an outline in a mode that reads the picture
// is drawn over the fill on its own, and a hex_bez_vyplne is an outline only.
inline QImage PlainCells(const std::vector<const hex_t*>& cells, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const hex_t* h : cells) {
        QPolygon polygon;
        for (const TPoint& corner : h->vrcholy)
            polygon << QPoint(corner.x, corner.y);
        const QColor fill = ColorToQColor(h->stetec->Color);
        QPen pen(ColorToQColor(h->pero->Color), h->pero->Width <= 1 ? 0 : h->pero->Width);
        pen.setJoinStyle(Qt::MiterJoin);
        const bool hollow = dynamic_cast<const hex_bez_vyplne*>(h) != nullptr;
        const bool inverting = h->pero->Mode == pmNot;
        if (inverting && !hollow) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPolygon(polygon);
        }
        if (inverting)
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(pen);
        p.setBrush(hollow || inverting ? QBrush(Qt::NoBrush) : QBrush(fill));
        p.drawPolygon(polygon);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (h->pero->Width <= 1 && h->pero->Mode == pmCopy)
            for (const QPoint& corner : polygon)
                if (image.rect().contains(corner))
                    image.setPixel(corner, pen.color().rgb());
    }
    return image;
}
