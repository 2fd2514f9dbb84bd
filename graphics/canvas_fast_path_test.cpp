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
        EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(width, heightPx)), "");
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
// turn; a last column that does not pair up stands between them, and places big enough to reach
// over several columns overlap. A place of its own, set first, stands among them.
TEST(CanvasFastPath, PlacesAtRegularStepsOverLikeColumnsMatchPlainQPainter)
{
    struct Case {
        int height, columns, rows, every, size;
    };
    const Case cases[] = {{8, 121, 39, 10, 20}, {8, 120, 17, 3, 9}, {16, 81, 9, 10, 20},
                          {5, 150, 12, 7, 14},  {12, 90, 8, 4, 30}, {30, 41, 5, 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", every " + std::to_string(c.every));
        const hex_t vzor(0, 0, c.height);
        mapa_t mapa(nullptr, c.rows, c.columns, &vzor);
        const TPoint middle(mapa.sirka_v_pixelech() / 2, mapa.vyska_v_pixelech() / 2);
        mapa.mista.pridej(place(middle, 2 * c.size, c.size + 3, mesto, clBlack, clYellow).release());
        int i = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
            if (i % c.every == 0)
                mapa.mista.pridej(
                    place(n->objekt->stred, c.size, c.size, (i / c.every) % 2 ? vez : mesto, clMaroon, clMaroon)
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
        EXPECT_EQ(firstDifference(bmp.Image(), scene.paint(width, 40)), "");
    }
}

} // namespace
