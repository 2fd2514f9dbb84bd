#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "test_support/canvas_fast_path_fixture.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A new picture is not filled before drawing: wherever nothing is drawn it must read white,
// after drawings in any order, however often the waiting stamps are copied in between.
TEST(CanvasFreshPicture, AFreshPictureIsWhiteWhereverNothingIsDrawn)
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
    EXPECT_EQ(firstDifference(picture, scene.paint(320, 400)), "");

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
    EXPECT_EQ(firstDifference(picture, expected), "");
}

// A big bitmap takes fresh memory and leaves it to the drawing; a small map in a corner of it
// and a lone cell far off leave the rest white.
TEST(CanvasFreshPicture, ABigFreshBitmapIsWhiteWhereverItsMapDoesNotReach)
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
    EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(1500, 1500)), "");
    // Resized, it is white again before anything is drawn.
    bmp.SetWidth(1600);
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(100, 100), clWhite);
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(1599, 1499), clWhite);
}

} // namespace
