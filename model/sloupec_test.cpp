/*
 * Checks the drawing of cells through sloupec_t in two ways. The first test draws each list of
 * cells once through a column and once cell by cell; it compares the picture with PlainCells, and
 * the pen and brush left on the canvas with those of the cell-by-cell drawing. The second test
 * calls pokracuje() directly on one pair of cells at a time, with a small change between them, and
 * checks both the answer and the step it leaves in krok.
 */
#include "model/sloupec.h"

#include "graphics/bitmap.h"
#include "test_support/first_difference.h"
#include "test_support/hex_bez_vyplne.h"
#include "test_support/plain_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Cells drawn through a column must leave the picture as plain QPainter draws the cells one by
// one, and the pen and the brush as the cells drawing themselves do, wherever a column breaks off.

namespace {

// A list of cells given by formulas of the index k; the defaults leave the looks alone and make
// every cell a plain hex_t.
struct Cells {
    const char* name;
    // Cell k of the list: its centre, and any change of its looks.
    std::function<TPoint(int k)> centre;
    int count;
    std::function<void(hex_t& hex, int k)> look = [](hex_t&, int) {};
    std::function<bool(int k)> other = [](int) { return false; };
};

std::vector<std::unique_ptr<hex_t>> build(const Cells& c, const hex_t& vzor)
{
    std::vector<std::unique_ptr<hex_t>> cells;
    for (int k = 0; k < c.count; ++k) {
        const TPoint at = c.centre(k);
        cells.push_back(c.other(k) ? std::make_unique<hex_bez_vyplne>(at.x, at.y, vzor)
                                   : std::make_unique<hex_t>(at.x, at.y, vzor));
        // Neighbouring cells get different colours, so one drawn in its neighbour's colour shows.
        // The product is unsigned and wraps, and the mask keeps 24 bits: k = 1 gives 0x3779B1. A
        // case's look runs afterwards and may replace the colour.
        cells.back()->stetec->Color = TColor((k * 2654435761u) & 0xFFFFFF);
        c.look(*cells.back(), k);
    }
    return cells;
}

TEST(Sloupec, CellsDrawnThroughColumnsMatchPlainQPainterAndLeaveTheLastCellsPenAndBrush)
{
    // 1100 cells exceed the 1024 a column holds, so cell 1024 starts a second one of 76. Uneven
    // steps put the centres at 8, 16, 27, 32, 40, 51: cells pair up at steps 8, 5 and 11, and
    // every column ends after two. Two cells on one spot give step 0, which does not join.
    const Cells cases[] = {
        {"one long column", [](int k) { return TPoint(12, 8 + 8 * k); }, 1100},
        {"two columns", [](int k) { return TPoint(12 + 12 * (k / 40), 8 + 8 * (k % 40)); }, 80},
        {"a column upwards", [](int k) { return TPoint(12, 600 - 8 * k); }, 60},
        {"uneven steps", [](int k) { return TPoint(12, 8 + 8 * k + (k % 3 == 2 ? 3 : 0)); }, 60},
        {"two cells on one spot", [](int k) { return TPoint(12, 8 + 8 * (k / 2)); }, 60},
        {"a wider outline now and then", [](int k) { return TPoint(12, 8 + 8 * k); }, 60,
         [](hex_t& h, int k) { h.pero->Width = k % 9 == 4 ? 2 : 1; }},
        {"another pen mode now and then", [](int k) { return TPoint(12, 8 + 8 * k); }, 60,
         [](hex_t& h, int k) { h.pero->Mode = k % 7 == 3 ? pmNot : pmCopy; }},
        {"one colour", [](int k) { return TPoint(12, 8 + 8 * k); }, 60,
         [](hex_t& h, int) { h.stetec->Color = clAqua; }},
        {"cells of another kind among them", [](int k) { return TPoint(12, 8 + 8 * k); }, 60, [](hex_t&, int) {},
         [](int k) { return k % 11 == 5; }},
        // A one-row map: every other column lies lower, yet no column goes on into the next.
        {"one row", [](int k) { return TPoint(12 + 12 * k, 8 + 4 * (k % 2)); }, 12},
        {"a cell like the one before another kind", [](int k) { return TPoint(12 + 12 * k, 8); }, 12,
         [](hex_t& h, int) { h.stetec->Color = clAqua; }, [](int k) { return k % 3 == 1; }},
        // Beside each column of two, a cell in the colours of the column's first.
        {"a cell like a column's first",
         [](int k) { return TPoint(12 + 24 * (k / 3) + 12 * (k % 3 / 2), 8 + 8 * (k % 3 % 2)); }, 12,
         [](hex_t& h, int k) { h.stetec->Color = k % 3 == 1 ? clBlue : clRed; }},
    };
    const hex_t vzor(0, 0, 8);
    for (const Cells& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = build(c, vzor);
        TBitmap columns, alone;
        for (TBitmap* b : {&columns, &alone}) {
            b->SetWidth(160);
            b->SetHeight(9000);
        }
        sloupec_t sloupec(columns.GetCanvas());
        for (const auto& hex : cells)
            sloupec.kresli(*hex);
        // The last column is still only gathered; without this call it would be missing from the
        // picture, as sloupec_t draws nothing when destroyed.
        sloupec.dokresli();
        for (const auto& hex : cells)
            hex->kresli(alone.GetCanvas());
        std::vector<const hex_t*> in_order;
        for (const auto& hex : cells)
            in_order.push_back(hex.get());
        EXPECT_EQ(firstDifference(columns.Image(), PlainCells(in_order, 160, 9000)), "");
        // alone serves only for this comparison: its canvas holds the pen and brush the last cell
        // leaves when it draws itself.
        EXPECT_EQ(*columns.GetCanvas()->Pen, *alone.GetCanvas()->Pen);
        EXPECT_EQ(*columns.GetCanvas()->Brush, *alone.GetCanvas()->Brush);
    }
}

// A cell joins a column only as the cell above moved down exactly: any corner elsewhere, a row
// that only wraps round to the right one, another step, look or kind keeps it out.
TEST(Sloupec, ACellGoesOnDownAColumnOnlyAsTheCellAboveMovedDownExactly)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        int down;
        // The step known so far; 0 means the column has one cell and the step is taken from corner
        // 0 of the pair.
        std::int32_t krok;
        std::function<void(hex_t& nad, hex_t& hex)> change;
        bool joins;
        bool other_kind = false;
    };
    const auto none = [](hex_t&, hex_t&) {};
    const Case cases[] = {
        {"the first step", 8, 0, none, true},
        {"the column's step", 8, 8, none, true},
        {"another step", 8, 4, none, false},
        {"the longest first step", sloupec_t::kNejdelsiKrok, 0, none, true},
        {"a longer first step", sloupec_t::kNejdelsiKrok + 1, 0, none, false},
        {"upwards", -8, 0, none, false},
        {"on the same spot", 0, 0, none, false},
        {"a corner a row lower", 8, 8, [](hex_t&, hex_t& h) { ++h.vrcholy[3].y; }, false},
        {"a corner a pixel aside", 8, 8, [](hex_t&, hex_t& h) { --h.vrcholy[5].x; }, false},
        {"the last corner a row lower", 8, 0, [](hex_t&, hex_t& h) { ++h.vrcholy[5].y; }, false},
        {"a row that wraps round", 8, 8,
         [](hex_t& n, hex_t& h) {
             // kMax - 3 + 8 wraps in 32 bits to -2147483644, the very row given to the lower cell,
             // so a bare 32-bit sum would match; the cell must still be refused.
             n.vrcholy[2].y = kMax - 3;
             h.vrcholy[2].y = std::int32_t(std::int64_t(kMax) - 3 + 8 - (std::int64_t(1) << 32));
         },
         false},
        {"a row at the very bottom", 8, 8,
         [](hex_t& n, hex_t& h) {
             // The largest row that can move down by 8: the sum is exactly kMax and does not wrap,
             // so the cells join.
             n.vrcholy[4].y = kMax - 8;
             h.vrcholy[4].y = kMax;
         },
         true},
        {"a wider outline", 8, 8, [](hex_t&, hex_t& h) { h.pero->Width = 2; }, false},
        {"another pen mode", 8, 8, [](hex_t&, hex_t& h) { h.pero->Mode = pmNot; }, false},
        {"another pen style", 8, 8, [](hex_t&, hex_t& h) { h.pero->Style = psClear; }, false},
        {"no fill", 8, 8, [](hex_t&, hex_t& h) { h.stetec->Style = bsClear; }, false},
        {"other colours", 8, 8,
         [](hex_t&, hex_t& h) {
             h.pero->Color = clRed;
             h.stetec->Color = clBlue;
         },
         true},
        {"another kind", 8, 8, none, false, true},
    };
    const hex_t vzor(0, 0, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hex_t nad(12, 16, vzor);
        std::unique_ptr<hex_t> hex = c.other_kind ? std::make_unique<hex_bez_vyplne>(12, 16 + c.down, vzor)
                                                  : std::make_unique<hex_t>(12, 16 + c.down, vzor);
        c.change(nad, *hex);
        std::int32_t krok = c.krok;
        EXPECT_EQ(sloupec_t::pokracuje(nad, krok, *hex), c.joins);
        // On success krok holds the distance, also when it came in as 0; on refusal it must keep
        // its old value, since sloupec_t passes its own krok_.
        EXPECT_EQ(krok, c.joins ? c.down : c.krok);
    }
}

} // namespace
