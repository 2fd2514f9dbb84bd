/*
 * Pins down the geometry, hit test, copying and drawing of hex_t, with whole-pixel results worked
 * out by hand or by integer rules that avoid the floating-point formula in the class. The corner
 * tests come first, because the hit radius, the stored sizes and the drawn outline all follow from
 * the same truncated half side and half height. The drawing tests paint small bitmaps and compare
 * pixels and canvas settings.
 */
#include "model/hex.h"

#include "graphics/bitmap.h"

#include <gtest/gtest.h>

namespace {

// vyska and sirka are the sizes measured between the corners, so they can be smaller than the
// height asked for. Height 31 gives d = 8 (from 8.95) and half height 15, hence vyska 30 and sirka
// 4 * 8 = 32.
struct GeometryCase {
    int height;
    int d; // half a side
    int vyska;
    int sirka;
};

TEST(Hex, CornersFollowTheTruncatedHalfSideForEveryHeight)
{
    const GeometryCase cases[] = {
        {0, 0, 0, 0},     {1, 0, 0, 0},     {3, 0, 2, 0},        {4, 1, 4, 4},
        {7, 2, 6, 8},     {20, 5, 20, 20},  {30, 8, 30, 32},     {31, 8, 30, 32},
        {40, 11, 40, 44}, {50, 14, 50, 56}, {100, 28, 100, 112}, {999, 288, 998, 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        const hex_t h(100, 200, c.height);
        const int p = c.height / 2, d = c.d;
        const TPoint expected[6] = {{100 - d, 200 - p}, {100 + d, 200 - p}, {100 + 2 * d, 200},
                                    {100 + d, 200 + p}, {100 - d, 200 + p}, {100 - 2 * d, 200}};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(h.vrcholy[i], expected[i]) << "corner " << i;
        EXPECT_EQ(h.vyska, c.vyska);
        EXPECT_EQ(h.sirka, c.sirka);
        EXPECT_EQ(h.stred, TPoint(100, 200));
    }
}

TEST(Hex, HalfSideIsTheLargestWholeNumberWithTwelveDSquaredWithinHeightSquared)
{
    // Truncating H / (2 * sqrt(3)) to d is the same as 12 * d * d <= H * H < 12 * (d + 1) * (d +
    // 1), which whole numbers check exactly. With the centre at 0, corner 1 has x = d.
    for (int H = 0; H <= 999; ++H) {
        const hex_t h(0, 0, H);
        const int d = h.vrcholy[1].x;
        EXPECT_LE(12 * d * d, H * H) << H;
        EXPECT_GT(12 * (d + 1) * (d + 1), H * H) << H;
    }
}

TEST(Hex, GridCellTakesSizesFromThePrototypeAndRecomputesCorners)
{
    // The prototype's vyska is already 6, and the corners are computed from that, giving d = 1
    // rather than 2. The corners then span 4 pixels while sirka keeps the prototype's 8.
    const hex_t vzor(0, 0, 7);
    const hex_t h(10, 20, vzor);
    EXPECT_EQ(h.vyska, 6);
    EXPECT_EQ(h.sirka, 8);
    EXPECT_EQ(h.vrcholy[0], TPoint(9, 17));
    EXPECT_EQ(h.vrcholy[2], TPoint(12, 20));

    const hex_t h30(24, 30, hex_t(0, 0, 30));
    const TPoint expected[6] = {{16, 15}, {32, 15}, {40, 30}, {32, 45}, {16, 45}, {8, 30}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h30.vrcholy[i], expected[i]);
}

TEST(Hex, NewCellsHaveGreyCopyPenAndSolidWhiteBrush)
{
    const hex_t vzor(0, 0, 30);
    // The null entry stands for the cell built from the prototype, so both constructors are
    // checked.
    for (const hex_t* h : {&vzor, static_cast<const hex_t*>(nullptr)}) {
        const hex_t grid(5, 5, vzor);
        const hex_t& c = h ? *h : grid;
        EXPECT_EQ(c.pero->Color, clGray);
        EXPECT_EQ(c.pero->Mode, pmCopy);
        EXPECT_EQ(c.pero->Style, psSolid);
        EXPECT_EQ(c.pero->Width, 1);
        EXPECT_EQ(c.stetec->Color, clWhite);
        EXPECT_EQ(c.stetec->Style, bsSolid);
    }
}

TEST(Hex, HitTestIsTheInnerCircleWidenedByTruncation)
{
    // The distance is truncated before it is compared with 15, so anything under 16 hits: (15, 5)
    // gives 250 and hits, (15, 6) gives 261 and misses.
    const hex_t h(0, 0, 30); // r = 15: a point hits when dx*dx + dy*dy <= 255
    const struct {
        int x, y, hit;
    } cases[] = {{0, 0, 1},   {15, 0, 1},  {-15, 0, 1}, {0, 15, 1}, {11, 11, 1}, {16, 0, 0},
                 {0, -16, 0}, {12, 11, 0}, {15, 5, 1},  {15, 6, 0}, {-8, -15, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(h.obsahuje(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Hex, HitTestAgreesWithTheDistanceRuleAroundCellsOfEverySize)
{
    for (int height = 0; height <= 41; ++height) {
        const hex_t h(7, -3, height);
        // Taken from the cell's vyska, not from height, which differs by one when odd.
        const int r = h.vyska / 2;
        for (int dy = -r - 3; dy <= r + 3; ++dy)
            for (int dx = -r - 3; dx <= r + 3; ++dx)
                ASSERT_EQ(h.obsahuje(7 + dx, -3 + dy), dx * dx + dy * dy < (r + 1) * (r + 1) ? 1 : 0)
                    << "height " << height << " at " << dx << "," << dy;
    }
}

TEST(Hex, CloneKeepsAChangedFillAndOwnsItsOwnPenAndBrush)
{
    TBitmap a, b;
    for (TBitmap* bmp : {&a, &b}) {
        bmp->SetHeight(40);
        bmp->SetWidth(40);
    }
    auto* h = new hex_t(20, 20, 30);
    h->stetec->Color = clRed;
    hex_t* k = h->kopie();
    EXPECT_NE(k->pero, h->pero);
    EXPECT_NE(k->stetec, h->stetec);
    h->kresli(a.GetCanvas());
    // Deleted before the clone draws, so the clone cannot lean on the original's pen or brush.
    delete h;
    k->kresli(b.GetCanvas());
    EXPECT_EQ(k->stetec->Color, clRed);
    EXPECT_TRUE(a.Image() == b.Image());
    delete k;
}

TEST(Hex, DrawingShowsGreyOutlineAndFillAndLeavesTheCellsSettingsOnTheCanvas)
{
    TBitmap bmp;
    bmp.SetHeight(60);
    bmp.SetWidth(60);
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Color = clRed; // the fill must come from the cell, not the canvas
    hex_t h(30, 30, 30);
    h.stetec->Color = clYellow;
    h.kresli(c);
    EXPECT_EQ(c->GetPixel(30, 15), clGray); // top edge
    EXPECT_EQ(c->GetPixel(30, 45), clGray); // bottom edge
    EXPECT_EQ(c->GetPixel(14, 30), clGray); // left corner
    EXPECT_EQ(c->GetPixel(30, 30), clYellow);
    EXPECT_EQ(c->GetPixel(30, 14), clWhite); // outside
    // kresli assigns the cell's pen and brush to the canvas and does not restore the earlier ones.
    EXPECT_EQ(*c->Pen, *h.pero);
    EXPECT_EQ(*c->Brush, *h.stetec);
}

} // namespace
