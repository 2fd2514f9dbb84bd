#include "graphics/canvas.h"

#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "graphics/bitmap.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The canvas draws repeated small polygons from recorded pixels; every picture here is compared,
// pixel for pixel, with what a plain QPainter draws for the same polygons.

namespace {

QColor qcolor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

struct Shape {
    std::vector<TPoint> points;
    TColor pen;
    TColor fill;
    bool hollow = false;
};

// QPainter leaves out a corner or two of a thin outline; the platform draws every corner of a
// closed polygon, unless all of them coincide.
void closeCorners(QPainter& p, const QPolygon& polygon)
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
            p.setPen(QPen(qcolor(s.pen), 0));
            if (s.hollow)
                p.setBrush(Qt::NoBrush);
            else
                p.setBrush(qcolor(s.fill));
            p.drawPolygon(polygon);
            closeCorners(p, polygon);
        }
        return image;
    }

    std::vector<Shape> shapes;
};

// Counts differing pixels and names the first, so that a failure shows where to look.
void expectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): "
                    + std::to_string(actual.pixel(x, y)) + " instead of " + std::to_string(expected.pixel(x, y));
    EXPECT_EQ(differing, 0) << "first at " << first;
}

// Draws the map twice on a fresh picture of that size, as the editor redraws over the first
// picture, and compares it with plain QPainter.
void expectRedrawsMatchPlainQPainter(mapa_t& mapa, int width, int height)
{
    TBitmap bmp;
    bmp.SetWidth(width);
    bmp.SetHeight(height);
    mapa.kresli(bmp.GetCanvas());
    mapa.kresli(bmp.GetCanvas());
    Scene scene;
    scene.addMap(mapa);
    expectSamePixels(bmp.Image(), scene.paint(width, height));
}

std::unique_ptr<misto_t> place(TPoint centre, int height, int width, typ_obrazku_t kind, TColor pen, TColor fill)
{
    return std::make_unique<misto_t>(centre, height, width, kind, pen, fill, "", 0, bez_popisku);
}

TEST(CanvasFastPath, MapOfEveryHexHeightMatchesPlainQPainterIncludingClippedEdges)
{
    const TColor palette[] = {clRed, clBlue, clLime, clYellow, clNavy, clSilver};
    for (int height = 0; height <= 40; ++height) {
        SCOPED_TRACE("height " + std::to_string(height));
        const hex_t vzor(0, 0, height);
        mapa_t mapa(nullptr, 6, 7, &vzor);
        // Every seventh cell recoloured, a few in a second colour of outline as well.
        int i = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i) {
            if (i % 7 == 3)
                n->objekt->stetec->Color = palette[i % 6];
            if (i % 11 == 5)
                n->objekt->pero->Color = clMaroon;
        }
        // The picture is smaller than the map, so the last column and row are cut off.
        const int width = std::max(mapa.sirka_v_pixelech() * 3 / 4, 5);
        const int heightPx = std::max(mapa.vyska_v_pixelech() * 3 / 4, 5);

        TBitmap bmp;
        bmp.SetWidth(width);
        bmp.SetHeight(heightPx);
        Scene scene;
        mapa.kresli(bmp.GetCanvas());
        scene.addMap(mapa);

        // Loose cells across every edge and corner, part inside and part outside.
        std::vector<std::unique_ptr<hex_t>> loose;
        for (int x : {-height, -height / 2, -1, 0, 1, width / 2, width - 1, width, width + height / 2})
            for (int y : {-height / 2, 0, heightPx / 2, heightPx - 1, heightPx + 1})
                loose.push_back(std::make_unique<hex_t>(x, y, height));
        for (auto& h : loose) {
            h->kresli(bmp.GetCanvas());
            scene.add(*h);
        }
        expectSamePixels(bmp.Image(), scene.paint(width, heightPx));
    }
}

TEST(CanvasFastPath, TownsAndTowersOverCellsMatchPlainQPainter)
{
    const hex_t vzor(0, 0, 30);
    mapa_t mapa(nullptr, 8, 9, &vzor);
    const int width = mapa.sirka_v_pixelech() - 10, height = mapa.vyska_v_pixelech() - 10;
    struct Size {
        int h, w;
    };
    const Size sizes[] = {{20, 20}, {25, 31}, {1, 1}, {0, 0}, {4, 4}, {7, 3}, {2, 5}, {40, 12}, {13, 44}};
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i) {
        if (i % 3 != 0)
            continue;
        const Size s = sizes[(i / 3) % std::size(sizes)];
        const TColor pen = i % 2 ? clBlack : clPurple, fill = i % 4 ? clTeal : clOlive;
        mapa.mista.pridej(place(n->objekt->stred, s.h, s.w, i % 2 ? mesto : vez, pen, fill).release());
    }
    // Places hanging over the picture's edges.
    for (TPoint c : {TPoint(0, 0), TPoint(width, height), TPoint(width - 3, 20), TPoint(7, height - 2)}) {
        mapa.mista.pridej(place(c, 20, 20, mesto, clRed, clRed).release());
        mapa.mista.pridej(place(TPoint(c.x + 5, c.y - 5), 25, 31, vez, clBlue, clBlue).release());
    }

    expectRedrawsMatchPlainQPainter(mapa, width, height);
}

// A stretch of like columns is drawn a few times and then copied along; every way the
// stretch ends (an edge, a recoloured column, a lone recoloured cell, a place) and every hex
// height must give the pixels of drawing each cell.
TEST(CanvasFastPath, WideMapsOfLikeColumnsMatchPlainQPainter)
{
    for (int height : {2, 3, 4, 5, 8, 11, 16, 23, 30}) {
        SCOPED_TRACE("height " + std::to_string(height));
        const hex_t vzor(0, 0, height);
        mapa_t mapa(nullptr, 7, 70, &vzor);
        int i = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i) {
            const int column = i / 7;
            if (column == 31 || (column == 45 && i % 7 == 3))
                n->objekt->stetec->Color = clAqua;
            if (i == 7 * 52 + 4)
                mapa.mista.pridej(place(n->objekt->stred, height + 4, height + 4, mesto, clRed, clRed).release());
        }
        const int width = mapa.sirka_v_pixelech() - height / 3, heightPx = mapa.vyska_v_pixelech() - height / 4;
        expectRedrawsMatchPlainQPainter(mapa, width, heightPx);
    }
}

// Places on every so many cells repeat across the columns as the cells do, a town and a tower in
// turn, so both are continued from one shared tile; a last column that does not pair up stands
// between them, and places big enough to reach over several columns meet in every tile. A place
// of its own, set first, stands among them.
TEST(CanvasFastPath, PlacesAtRegularStepsOverLikeColumnsMatchPlainQPainter)
{
    struct Case {
        int height, columns, rows, every, size;
    };
    const Case cases[] = {{8, 121, 39, 10, 20}, {8, 120, 17, 3, 9}, {16, 81, 9, 10, 20},
                          {5, 150, 12, 7, 14}, {12, 90, 8, 4, 30}, {30, 41, 5, 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", every " + std::to_string(c.every));
        const hex_t vzor(0, 0, c.height);
        mapa_t mapa(nullptr, c.rows, c.columns, &vzor);
        const TPoint middle(mapa.sirka_v_pixelech() / 2, mapa.vyska_v_pixelech() / 2);
        mapa.mista.pridej(place(middle, 2 * c.size, c.size + 3, mesto, clBlack, clYellow).release());
        int i = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
            if (i % c.every == 0)
                mapa.mista.pridej(place(n->objekt->stred, c.size, c.size, (i / c.every) % 2 ? vez : mesto, clMaroon,
                                        clMaroon)
                                      .release());
        expectRedrawsMatchPlainQPainter(mapa, mapa.sirka_v_pixelech(), mapa.vyska_v_pixelech());
    }
}

// A polygon across an edge is drawn as QPainter cuts it there; once the picture grows, the
// same polygon is cut elsewhere or not at all.
TEST(CanvasFastPath, PolygonsAcrossAnEdgeAreCutWhereTheEdgeIsNow)
{
    TBitmap bmp;
    for (int width : {50, 53, 70}) {
        SCOPED_TRACE("width " + std::to_string(width));
        bmp.SetWidth(width);
        bmp.SetHeight(40);
        Scene scene;
        std::vector<std::unique_ptr<hex_t>> cells;
        // Farther out first: a stamp cut deeper must not answer for one cut less.
        for (int y : {-6, -3, 0, 12, 44, 41, 38})
            for (int x : {-7, -2, 3, 58, 55, 51, 48})
                cells.push_back(std::make_unique<hex_t>(x, y, 16));
        for (auto& h : cells) {
            h->kresli(bmp.GetCanvas());
            scene.add(*h);
        }
        expectSamePixels(bmp.Image(), scene.paint(width, 40));
    }
}

// Like shapes in a row with gaps between them repeat too, but what shows through the gaps is
// older and must stay. Squares with gaps come after squares without over the same columns:
// what those left in the scratch band must not pass for the later squares' own pixels.
TEST(CanvasFastPath, LikeShapesInARowWithGapsKeepWhatLiesBetween)
{
    TBitmap bmp;
    bmp.SetWidth(400);
    bmp.SetHeight(40);
    TCanvas* c = bmp.GetCanvas();
    Scene scene;
    auto squares = [&](int from, int spacing, TColor pen, TColor fill) {
        c->Pen->Color = pen;
        c->Brush->Color = fill;
        for (int x = from; x + 20 < 400; x += spacing) {
            const TPoint corners[] = {TPoint(x, 0), TPoint(x + 19, 0), TPoint(x + 19, 39), TPoint(x, 39)};
            c->Polygon(corners, 3);
            scene.shapes.push_back({std::vector<TPoint>(std::begin(corners), std::end(corners)), pen, fill});
        }
    };
    squares(50, 10, clBlack, clYellow);
    squares(10, 25, clNavy, clNavy);

    std::vector<std::unique_ptr<hex_t>> cells;
    auto hexes = [&](int from, int spacing, int y, int height, TColor fill) {
        for (int x = from; x + height < 400; x += spacing) {
            cells.push_back(std::make_unique<hex_t>(x, y, height));
            cells.back()->stetec->Color = fill;
        }
    };
    hexes(20, 6, 20, 16, clYellow);
    hexes(20, 10, 20, 4, clNavy);
    hexes(0, 7, 20, 30, clLime);
    for (int spacing : {9, 10, 13})
        hexes(10, spacing, 20 + spacing - 9, 5, clNavy);
    for (auto& h : cells) {
        h->kresli(c);
        scene.add(*h);
    }
    expectSamePixels(bmp.Image(), scene.paint(400, 40));
}

// Stamps write the picture while the canvas's painter stays open; both must see each other's
// pixels, whatever the order, and a copy of the picture handed out must not change.
TEST(CanvasFastPath, StampsAndPainterDrawingsInterleaveAndHandedOutCopiesStayUnchanged)
{
    TBitmap bmp;
    bmp.SetWidth(60);
    bmp.SetHeight(50);
    TCanvas* c = bmp.GetCanvas();
    int changes = 0;
    c->OnChange = [&](const TRect&) { ++changes; };

    hex_t a(20, 20, 30), b(30, 25, 30);
    b.stetec->Color = clYellow;
    a.kresli(c);                       // from a stamp
    c->Pen->Style = psDot;             // through the painter
    c->Pen->Color = clBlack;
    c->Brush->Style = bsClear;
    c->Rectangle(2, 2, 50, 40);
    const QImage handedOut = bmp.Image();
    const QImage before = handedOut.copy();
    b.kresli(c);                       // from a stamp again, over both
    c->Brush->Style = bsSolid;
    c->Brush->Color = clRed;
    c->FillRect(TRect(25, 20, 30, 24));
    EXPECT_EQ(changes, 4);

    QImage expected(60, 50, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        auto poly = [&](const hex_t& h) {
            QPolygon q;
            for (const TPoint& pt : h.vrcholy)
                q << QPoint(pt.x, pt.y);
            p.setPen(QPen(qcolor(h.pero->Color), 0));
            p.setBrush(qcolor(h.stetec->Color));
            p.drawPolygon(q);
            closeCorners(p, q);
        };
        poly(a);
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 2, 48, 38);
        poly(b);
        p.fillRect(QRect(25, 20, 5, 4), Qt::red);
    }
    expectSamePixels(bmp.Image(), expected);
    EXPECT_TRUE(handedOut == before);
    EXPECT_EQ(c->GetPixel(27, 22), clRed);
}

// Pens that pattern or read the picture, and wide pens, are never drawn from a stamp: a stamp
// recorded for the plain pen must not answer for them.
TEST(CanvasFastPath, PensThatAStampCannotCopyStillDrawTheirOwnWay)
{
    struct PenCase {
        const char* name;
        TPenMode mode;
        TPenStyle style;
        int width;
    };
    const PenCase cases[] = {{"xor", pmXor, psSolid, 1}, {"not", pmNot, psSolid, 1},
                             {"dotted", pmCopy, psDot, 1}, {"wide", pmCopy, psSolid, 3}};
    const TPoint square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    for (const PenCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        TBitmap plain, patterned;
        for (TBitmap* b : {&plain, &patterned}) {
            b->SetWidth(30);
            b->SetHeight(30);
            b->GetCanvas()->Brush->Color = clBlue;
            b->GetCanvas()->Pen->Color = clRed;
        }
        plain.GetCanvas()->Polygon(square, 3);
        TCanvas* c = patterned.GetCanvas();
        c->Polygon(square, 3);
        c->Brush->Color = clWhite;
        c->FillRect(c->GetClipRect());
        c->Brush->Color = clBlue;
        c->Pen->Mode = pc.mode;
        c->Pen->Style = pc.style;
        c->Pen->Width = pc.width;
        c->Polygon(square, 3);
        EXPECT_FALSE(patterned.Image() == plain.Image());
    }
}

} // namespace

namespace {

// Every place the program makes has one colour for outline and fill; these stand wholly inside
// the picture, where the stamps draw them, one row lower each time so that some start on every
// row of a band of rows and many reach into the next.
TEST(CanvasFastPath, PlacesOfOneColourAtEveryRowOffsetMatchPlainQPainter)
{
    const hex_t vzor(0, 0, 16);
    mapa_t mapa(nullptr, 10, 14, &vzor);
    const int width = mapa.sirka_v_pixelech(), height = mapa.vyska_v_pixelech();
    const TColor colours[] = {clBlack, clMaroon, clNavy, clGreen};
    for (int i = 0; i < 48; ++i) {
        const TPoint centre(14 + (i % 12) * 12, 20 + i * 3 + i % 5);
        const int side = 6 + i % 17;
        const TColor colour = colours[i % 4];
        mapa.mista.pridej(place(centre, side, side + i % 3, i % 2 ? mesto : vez, colour, colour).release());
    }
    // Each figure drawn hollow first, further right, in the colour it is filled with later: a
    // stamp of the outline alone must not answer for the filled figure.
    TBitmap bmp;
    bmp.SetWidth(width);
    bmp.SetHeight(height);
    Scene scene;
    for (auto* n = mapa.mista.prvni; n; n = n->dalsi) {
        const misto_t& m = *n->objekt;
        std::vector<TPoint> shifted(m.body, m.body + m.pocet_bodu);
        for (TPoint& pt : shifted)
            pt.x += width / 2;
        TCanvas* c = bmp.GetCanvas();
        c->Pen->Color = m.pero->Color;
        c->Brush->Style = bsClear;
        c->Polygon(shifted.data(), int(shifted.size()) - 1);
        scene.shapes.push_back({shifted, m.pero->Color, m.pero->Color, true});
    }
    ASSERT_LT(20 + 47 * 3 + 4 + 12, height);
    mapa.kresli(bmp.GetCanvas());
    scene.addMap(mapa);
    expectSamePixels(bmp.Image(), scene.paint(width, height));
}

// The table of recorded stamps is bounded; drawing goes on the same when it is full and starts
// anew, with waiting stamps of the old table still to be copied.
TEST(CanvasFastPath, MoreDistinctShapesThanTheStampTableHoldsMatchPlainQPainter)
{
    TBitmap bmp;
    bmp.SetWidth(420);
    bmp.SetHeight(330);
    Scene scene;
    std::vector<std::unique_ptr<hex_t>> cells;
    for (int i = 0; i < 9000; ++i) {
        // A common cell between distinct ones, as a map's own cells come between its places.
        auto cell = std::make_unique<hex_t>(8 + (i % 100) * 4, 8 + (i / 100) * 3, i % 3 == 0 ? 10 : 8 + i % 7);
        if (i % 3 != 0)
            cell->stetec->Color = TColor(0x010203u * std::uint32_t(i) & 0xFFFFFFu);
        cell->kresli(bmp.GetCanvas());
        scene.add(*cell);
        cells.push_back(std::move(cell));
    }
    expectSamePixels(bmp.Image(), scene.paint(420, 330));
}

// A new picture is not filled before drawing: wherever nothing is drawn it must read white,
// after drawings in any order, however often the waiting stamps are copied in between.
TEST(CanvasFastPath, AFreshPictureIsWhiteWhereverNothingIsDrawn)
{
    // A blank picture as the bitmap hands a big one over: every pixel zero.
    QImage picture(320, 400, QImage::Format_RGB32);
    std::memset(picture.bits(), 0, std::size_t(picture.sizeInBytes()));
    TCanvas canvas;
    canvas.SetTarget(&picture, true);
    TCanvas* c = &canvas;
    Scene scene;
    std::vector<std::unique_ptr<hex_t>> cells;
    auto cell = [&](int x, int y, TColor fill) {
        cells.push_back(std::make_unique<hex_t>(x, y, 6));
        cells.back()->stetec->Color = fill;
        cells.back()->kresli(c);
        scene.add(*cells.back());
    };
    // Thousands of small cells, far more than wait at once: right to left with columns left
    // out, then after a gap bottom to top, then one cell far right on every other row of bands.
    for (int x = 310; x > 160; x -= 3)
        if (x % 4 != 0)
            for (int y = 4; y < 396; y += 3)
                cell(x, y, clYellow);
    for (int y = 395; y > 0; y -= 4)
        for (int x = 5; x < 100; x += 3)
            cell(x, y, clAqua);
    for (int y = 3; y < 400; y += 32)
        cell(316, y, clRed);
    ASSERT_GT(cells.size(), 7000u);
    canvas.Flush();
    expectSamePixels(picture, scene.paint(320, 400));

    // A blank picture drawn on through the painter first is white beneath it too.
    std::memset(picture.bits(), 0, std::size_t(picture.sizeInBytes()));
    canvas.SetTarget(&picture, true);
    Scene second;
    c->Pen->Color = clBlack;
    c->Brush->Style = bsClear;
    c->Rectangle(5, 5, 100, 100);
    hex_t h(150, 150, 20);
    h.kresli(c);
    second.add(h);
    QImage expected = second.paint(320, 400);
    {
        QPainter p(&expected);
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(5, 5, 95, 95);
    }
    canvas.Flush();
    expectSamePixels(picture, expected);
}

// A big bitmap takes fresh memory and leaves it to the drawing; a small map in a corner of it
// and a lone cell far off leave the rest white.
TEST(CanvasFastPath, ABigFreshBitmapIsWhiteWhereverItsMapDoesNotReach)
{
    const hex_t vzor(0, 0, 30);
    mapa_t mapa(nullptr, 20, 25, &vzor);
    mapa.mista.pridej(place(TPoint(100, 100), 20, 20, vez, clRed, clRed).release());
    TBitmap bmp;
    bmp.SetWidth(1500);
    bmp.SetHeight(1500);
    mapa.kresli(bmp.GetCanvas());
    hex_t lone(1400, 1300, 30);
    lone.kresli(bmp.GetCanvas());
    Scene scene;
    scene.addMap(mapa);
    scene.add(lone);
    expectSamePixels(bmp.Image(), scene.paint(1500, 1500));
    // Resized, it is white again before anything is drawn.
    bmp.SetWidth(1600);
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(100, 100), clWhite);
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(1599, 1499), clWhite);
}

} // namespace
