/*
 * Checks where a map puts its cells, how large its picture is, what a full redraw paints and that
 * a destroyed map deletes its places. The tests build maps from a sample cell and read their
 * linked lists directly. The redraw test compares the map's picture with one built by PlainCells
 * and QPainter, and the pen and brush left on its canvas with those left by drawing the same items
 * one at a time.
 */
#include "model/mapa.h"

#include "graphics/bitmap.h"
#include "test_support/first_difference.h"
#include "test_support/hex_bez_vyplne.h"
#include "test_support/plain_cells.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The result follows the list, so an index into it is a cell's position in list order.
std::vector<TPoint> centres(const mapa_t& m)
{
    std::vector<TPoint> out;
    for (auto* n = m.hexy.prvni; n; n = n->dalsi)
        out.push_back(n->objekt->stred);
    return out;
}

struct LayoutCase {
    int rows, cols, height;
    int width_px, height_px;
    std::vector<TPoint> first; // the first cells in list order
    TPoint last;
};

TEST(Mapa, GridIsLaidOutColumnByColumnWithEvenColumnsShiftedDown)
{
    // At height 30 the cells of a column are 30 apart, columns are 24 apart and every second
    // column sits 15 lower. The last cell of the 10 by 10 map is thus at x = 24 + 9 * 24 = 240 and
    // y = 30 + 9 * 30 + 15 = 315, and the picture ends 24 and 30 beyond it. Height 31 gives the
    // same steps as 30.
    const LayoutCase cases[] = {
        {10, 10, 30, 264, 345, {{24, 30}, {24, 60}}, {240, 315}},
        {1, 1, 30, 48, 75, {{24, 30}}, {24, 30}},
        {2, 2, 30, 72, 105, {{24, 30}, {24, 60}, {48, 45}, {48, 75}}, {48, 75}},
        {3, 1, 30, 48, 135, {{24, 30}, {24, 60}, {24, 90}}, {24, 90}},
        {3, 4, 31, 120, 135, {{24, 30}, {24, 60}, {24, 90}, {48, 45}}, {96, 105}},
        {2, 2, 1, 0, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + " h" + std::to_string(c.height));
        const hex_t vzor(0, 0, c.height);
        const mapa_t m(nullptr, c.rows, c.cols, &vzor);
        const auto all = centres(m);
        // A wrong count ends the test here, since the indexing and back() below need the cells to
        // exist.
        ASSERT_EQ(all.size(), std::size_t(c.rows * c.cols));
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(all[i], c.first[i]) << "cell " << i;
        EXPECT_EQ(all.back(), c.last);
        EXPECT_EQ(m.sirka_v_pixelech(), c.width_px);
        EXPECT_EQ(m.vyska_v_pixelech(), c.height_px);
    }
}

TEST(Mapa, DefaultMapHasTheEleventhCellAtTheTopOfTheSecondColumn)
{
    const hex_t vzor(0, 0, 30);
    const mapa_t m(nullptr, 10, 10, &vzor);
    // Indices 0 to 9 fill the first column, so index 10 opens the second: x = 24 + 24, y = 30 +
    // 15.
    EXPECT_EQ(centres(m)[10], TPoint(48, 45));
}

TEST(Mapa, MapWithoutCellsMeasuresZero)
{
    const hex_t vzor(0, 0, 30);
    for (auto [rows, cols] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {0, 0}}) {
        const mapa_t m(nullptr, rows, cols, &vzor);
        EXPECT_EQ(m.hexy.prvni, nullptr);
        EXPECT_EQ(m.vyska_v_pixelech(), 0);
        EXPECT_EQ(m.sirka_v_pixelech(), 0);
    }
}

TEST(Mapa, FullRedrawOfCellsWithMixedLooksMatchesPlainQPainter)
{
    const hex_t vzor(0, 0, 16);
    TBitmap fast, plain;
    mapa_t m(fast.GetCanvas(), 6, 7, &vzor);
    // Changes in the middle of runs of like cells: fill, outline, pen mode, a cell kind of its own.
    int k = 0;
    // The conditions overlap on some cells: cell 17 gets both the aqua fill and the red outline,
    // and cell 22 is filled aqua before being replaced.
    for (auto* n = m.hexy.prvni; n; n = n->dalsi, ++k) {
        if (k % 5 == 2)
            n->objekt->stetec->Color = clAqua;
        if (k % 7 == 3)
            n->objekt->pero->Color = clRed;
        if (k == 11)
            n->objekt->pero->Mode = pmNot;
        if (k % 9 == 4) {
            // The new cell is built from the old one, which may be deleted only afterwards.
            // Swapping the pointer inside the node keeps the list order.
            hex_t* jiny = new hex_bez_vyplne(n->objekt->stred.x, n->objekt->stred.y, *n->objekt);
            delete n->objekt;
            n->objekt = jiny;
        }
    }
    m.mista.pridej(new misto_t({40, 40}, 20, 20, mesto, clMaroon, clMaroon, "", 0, bez_popisku));
    for (TBitmap* b : {&fast, &plain}) {
        b->SetHeight(m.vyska_v_pixelech());
        b->SetWidth(m.sirka_v_pixelech());
    }
    m.kresli(fast.GetCanvas());
    TCanvas* c = plain.GetCanvas();
    std::vector<const hex_t*> cells;
    for (auto* n = m.hexy.prvni; n; n = n->dalsi) {
        n->objekt->kresli(c);
        cells.push_back(n->objekt);
    }
    for (auto* n = m.mista.prvni; n; n = n->dalsi)
        n->objekt->kresli(c);
    QImage expected = PlainCells(cells, fast.GetWidth(), fast.GetHeight());
    QPainter p(&expected);
    const misto_t& town = *m.mista.prvni->objekt;
    QPolygon body;
    for (int i = 0; i < town.pocet_bodu; ++i)
        body << QPoint(town.body[i].x, town.body[i].y);
    p.setPen(QPen(ColorToQColor(town.pero->Color), 0));
    p.setBrush(ColorToQColor(town.stetec->Color));
    p.drawPolygon(body);
    // The painter has to let go of the image before setPixel writes to it directly.
    p.end();
    for (const QPoint& corner : body)
        expected.setPixel(corner, ColorToQColor(town.pero->Color).rgb());
    EXPECT_EQ(firstDifference(fast.Image(), expected), "");
    EXPECT_EQ(*fast.GetCanvas()->Pen, *c->Pen);
    EXPECT_EQ(*fast.GetCanvas()->Brush, *c->Brush);
}

struct pocitane_misto : misto_t {
    static inline int zije = 0;
    pocitane_misto() : misto_t({0, 0}, 4, 4, mesto, 0, 0, "", 0, 0) { ++zije; }
    // Copies are counted as well, so the destructor's decrement is matched however an object was
    // made.
    pocitane_misto(const pocitane_misto& o) : misto_t(o) { ++zije; }
    ~pocitane_misto() override { --zije; }
    misto_t* kopie() const override { return new pocitane_misto(*this); }
};

TEST(Mapa, DestroyingAMapWithPlacesDeletesEveryPlaceAndCell)
{
    {
        const hex_t vzor(0, 0, 30);
        mapa_t m(nullptr, 3, 3, &vzor);
        for (int i = 0; i < 5; ++i)
            m.mista.pridej(new pocitane_misto);
        EXPECT_EQ(pocitane_misto::zije, 5);
    }
    EXPECT_EQ(pocitane_misto::zije, 0);
}

} // namespace
