#pragma once

#include "graphics/bitmap.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "test_support/first_difference.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The canvas draws repeated small polygons from recorded pixels; every picture here is compared,
// pixel for pixel, with what a plain QPainter draws for the same polygons.

struct Shape {
    std::vector<TPoint> points;
    TColor pen;
    TColor fill;
    bool hollow = false;
};

// QPainter leaves out a corner or two of a thin outline; the platform draws every corner of a
// closed polygon, unless all of them coincide.
inline void closeCorners(QPainter& p, const QPolygon& polygon)
{
    if (polygon.boundingRect().width() <= 1 && polygon.boundingRect().height() <= 1)
        return;
    for (const QPoint& corner : polygon)
        p.drawPoint(corner);
}

// Collects every polygon a scene draws, in drawing order, for the plain QPainter picture.
class Scene {
public:
    void add(const hex_t& h)
    {
        shapes.push_back({std::vector<TPoint>(h.vrcholy, h.vrcholy + 6), h.pero->Color, h.stetec->Color});
    }
    void add(const misto_t& m)
    {
        shapes.push_back({std::vector<TPoint>(m.body, m.body + m.pocet_bodu), m.pero->Color, m.stetec->Color});
    }
    void addMap(const mapa_t& mapa)
    {
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi)
            add(*n->objekt);
        for (auto* n = mapa.mista.prvni; n; n = n->dalsi)
            add(*n->objekt);
    }

    QImage paint(int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const Shape& s : shapes) {
            QPolygon polygon;
            for (const TPoint& pt : s.points)
                polygon << QPoint(pt.x, pt.y);
            p.setPen(QPen(ColorToQColor(s.pen), 0));
            if (s.hollow)
                p.setBrush(Qt::NoBrush);
            else
                p.setBrush(ColorToQColor(s.fill));
            p.drawPolygon(polygon);
            closeCorners(p, polygon);
        }
        return image;
    }

    std::vector<Shape> shapes;
};

// Every polygon of the map in drawing order, as plain QPainter draws it.
inline QImage plainPicture(const mapa_t& mapa, int width, int height)
{
    Scene scene;
    scene.addMap(mapa);
    return scene.paint(width, height);
}

// Draws the map twice on a fresh picture of that size, as the editor redraws over the first
// picture, and compares it with plain QPainter.
inline void expectRedrawsMatchPlainQPainter(mapa_t& mapa, int width, int height)
{
    TBitmap bmp;
    bmp.SetWidth(width);
    bmp.SetHeight(height);
    mapa.kresli(bmp.GetCanvas());
    mapa.kresli(bmp.GetCanvas());
    EXPECT_EQ(firstDifference(bmp.Image(), plainPicture(mapa, width, height)), "");
}

inline std::unique_ptr<misto_t> place(TPoint centre, int height, int width, typ_obrazku_t kind, TColor pen, TColor fill)
{
    return std::make_unique<misto_t>(centre, height, width, kind, pen, fill, "", 0, bez_popisku);
}
