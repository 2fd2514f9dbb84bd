#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "test_support/canvas_fast_path_fixture.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What shows through the gaps between like shapes in a row is older and must stay. Squares with
// gaps come after squares without over the same columns.
TEST(CanvasFastPathStamps, LikeShapesInARowWithGapsKeepWhatLiesBetween)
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
    EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(400, 40)), "");
}

// Stamps write the picture while the canvas's painter stays open; both must see each other's
// pixels, whatever the order, and a copy of the picture handed out must not change.
TEST(CanvasFastPathStamps, StampsAndPainterDrawingsInterleaveAndHandedOutCopiesStayUnchanged)
{
    TBitmap bmp;
    bmp.SetWidth(60);
    bmp.SetHeight(50);
    TCanvas* c = bmp.GetCanvas();
    int changes = 0;
    c->OnChange = [&](const TRect&) { ++changes; };

    hex_t a(20, 20, 30), b(30, 25, 30);
    b.stetec->Color = clYellow;
    a.kresli(c); // from a stamp
    c->Pen->Style = psDot; // through the painter
    c->Pen->Color = clBlack;
    c->Brush->Style = bsClear;
    c->Rectangle(2, 2, 50, 40);
    const QImage handedOut = bmp.Image();
    const QImage before = handedOut.copy();
    b.kresli(c); // from a stamp again, over both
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
            p.setPen(QPen(ColorToQColor(h.pero->Color), 0));
            p.setBrush(ColorToQColor(h.stetec->Color));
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
    EXPECT_EQ(firstDifference(bmp.Image(), expected), "");
    EXPECT_TRUE(handedOut == before);
    EXPECT_EQ(c->GetPixel(27, 22), clRed);
}

// Pens that pattern or read the picture, and wide pens, are never drawn from a stamp: a stamp
// recorded for the plain pen must not answer for them.
TEST(CanvasFastPathStamps, PensThatAStampCannotCopyStillDrawTheirOwnWay)
{
    struct PenCase {
        const char* name;
        TPenMode mode;
        TPenStyle style;
        int width;
    };
    const PenCase cases[] = {{"xor", pmXor, psSolid, 1},
                             {"not", pmNot, psSolid, 1},
                             {"dotted", pmCopy, psDot, 1},
                             {"wide", pmCopy, psSolid, 3}};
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

// Every place the program makes has one colour for outline and fill; these stand wholly inside
// the picture, where the stamps draw them, one row lower each time so that some start on every
// row of a band of rows and many reach into the next.
TEST(CanvasFastPathStamps, PlacesOfOneColourAtEveryRowOffsetMatchPlainQPainter)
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
    EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(width, height)), "");
}

// The table of recorded stamps is bounded; drawing goes on the same when it is full and starts
// anew, with waiting stamps of the old table still to be copied.
TEST(CanvasFastPathStamps, MoreDistinctShapesThanTheStampTableHoldsMatchPlainQPainter)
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
    EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(420, 330)), "");
}

// A place keeps where a canvas found its shape and its label. On another canvas, whose first
// shape and text are another place's and whose font is larger, it still comes out as plain
// QPainter and drawText draw it.
TEST(CanvasFastPathStamps, APlaceDrawnOnAnotherCanvasComesOutAsItself)
{
    misto_t first(TPoint(30, 90), 14, 12, mesto, clRed, clLime, "Brno", 2, vpravo);
    misto_t place(TPoint(30, 30), 20, 24, vez, clNavy, clYellow, "Praha", 3, vpravo);
    TBitmap a;
    a.SetWidth(120);
    a.SetHeight(120);
    place.kresli(a.GetCanvas());
    TBitmap b;
    b.SetWidth(120);
    b.SetHeight(120);
    TCanvas* c = b.GetCanvas();
    c->Font->Height = -20;
    first.kresli(c);
    place.kresli(c);

    Scene scene;
    scene.add(first);
    scene.add(place);
    QImage expected = scene.paint(120, 120);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        const QFont font = c->Font->ToQFont();
        p.setFont(font);
        p.setPen(ColorToQColor(c->Font->Color));
        for (const misto_t* m : {&first, &place})
            p.drawText(m->pravy_okraj() + m->mezera, m->horni_okraj() + QFontMetrics(font).ascent(),
                       ToQString(m->popisek));
    }
    EXPECT_EQ(firstDifference(b.Image(), expected), "");
}

} // namespace
