/*
 * Checks the edges and the hit test of a box without a canvas, then the frame that obrys_t::kresli
 * draws on a bitmap. Every box is centred on (100, 50), so the expected edges can be read as
 * offsets from that point.
 */
#include "objects/obrys.h"

#include "graphics/bitmap.h"

#include <gtest/gtest.h>

namespace {

struct EdgeCase {
    int vyska, sirka;
    int left, right, top, bottom;
};

TEST(Obrys, EdgesTruncateBothHalvesTowardZero)
{
    // 31 / 2 = 15 gives 85 and 115, and 25 / 2 = 12 gives 38 and 62. A size of 1 has a half of 0,
    // so both edges fall on the centre. -7 / 2 is -3, not -4, which puts the left edge at 103,
    // right of the right edge at 97.
    const EdgeCase cases[] = {
        {20, 31, 85, 115, 40, 60},
        {25, 31, 85, 115, 38, 62},
        {1, 1, 100, 100, 50, 50},
        {-7, -7, 103, 97, 53, 47},
    };
    for (const auto& c : cases) {
        const obrys_t o({100, 50}, c.vyska, c.sirka);
        EXPECT_EQ(o.levy_okraj(), c.left);
        EXPECT_EQ(o.pravy_okraj(), c.right);
        EXPECT_EQ(o.horni_okraj(), c.top);
        EXPECT_EQ(o.dolni_okraj(), c.bottom);
        EXPECT_EQ(o.levy_horni_roh(), TPoint(c.left, c.top));
        EXPECT_EQ(o.pravy_horni_roh(), TPoint(c.right, c.top));
        EXPECT_EQ(o.levy_dolni_roh(), TPoint(c.left, c.bottom));
        EXPECT_EQ(o.pravy_dolni_roh(), TPoint(c.right, c.bottom));
    }
}

TEST(Obrys, HitTestIsStrictOnEveryEdge)
{
    // The edges are x 85 and 115, y 40 and 60, so (86, 41) and (114, 59) are the outermost corners
    // that still hit.
    const obrys_t o({100, 50}, 20, 31);
    const struct {
        int x, y, hit;
    } cases[] = {{85, 50, 0},  {115, 50, 0}, {100, 40, 0}, {100, 60, 0}, {86, 41, 1},
                 {114, 59, 1}, {100, 50, 1}, {84, 50, 0},  {100, 61, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(o.obsahuje(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Obrys, BoxesNarrowerThanTwoOrNegativeAreNeverHit)
{
    // Sizes 0 and 1 put both edges on the centre and negative sizes swap them, so no coordinate
    // lies strictly between.
    for (auto [v, s] : {std::pair{0, 20}, {1, 20}, {20, 0}, {20, 1}, {-20, 20}, {20, -20}})
        for (int x = 80; x <= 120; ++x)
            for (int y = 30; y <= 70; ++y)
                ASSERT_EQ(obrys_t({100, 50}, v, s).obsahuje(x, y), 0) << v << "x" << s;
    // Size 2 is the smallest that can be hit: with edges at 99 and 101 only the centre is inside.
    const obrys_t dva({100, 50}, 2, 2);
    EXPECT_EQ(dva.obsahuje(100, 50), 1);
    EXPECT_EQ(dva.obsahuje(101, 50), 0);
    EXPECT_EQ(dva.obsahuje(99, 50), 0);
}

TEST(Obrys, FrameIsDottedBlackOnTheEdgesAndLeavesTheInsideAlone)
{
    TBitmap bmp;
    bmp.SetHeight(100);
    bmp.SetWidth(200);
    TCanvas* c = bmp.GetCanvas();
    c->Pen->Width = 1;
    // A solid red brush is set beforehand, so a white inside later shows that kresli cleared it.
    c->Brush->Color = clRed;
    c->Brush->Style = bsSolid;
    obrys_t o({100, 50}, 20, 30);
    o.kresli(c);
    EXPECT_EQ(c->GetPixel(85, 40), clBlack); // a dotted line starts with a dot
    int black = 0, white = 0;
    for (int x = 85; x <= 115; ++x) {
        black += c->GetPixel(x, 40) == clBlack;
        white += c->GetPixel(x, 40) == clWhite;
    }
    EXPECT_GT(black, 5);
    EXPECT_GT(white, 5) << "the top edge is dotted, not solid";
    EXPECT_EQ(c->GetPixel(100, 50), clWhite); // clear brush
    EXPECT_EQ(c->GetPixel(100, 38), clWhite); // nothing outside
    EXPECT_EQ(c->GetPixel(116, 50), clWhite);
    // The scans start one pixel past the corner, where the top or left edge could supply the
    // black, and take four pixels so that a gap between dots does not fail them.
    bool right_edge = false, bottom_edge = false;
    for (int i = 0; i < 4; ++i) {
        right_edge |= c->GetPixel(115, 41 + i) == clBlack;
        bottom_edge |= c->GetPixel(86 + i, 60) == clBlack;
    }
    EXPECT_TRUE(right_edge);
    EXPECT_TRUE(bottom_edge);
    EXPECT_EQ(c->Pen->Color, clBlack);
    EXPECT_EQ(c->Pen->Style, psDot);
    EXPECT_EQ(c->Pen->Mode, pmCopy);
    EXPECT_EQ(c->Brush->Style, bsClear);
}

} // namespace
