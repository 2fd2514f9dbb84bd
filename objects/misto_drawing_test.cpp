/*
 * Draws places on a real bitmap and reads the pixels back: the figure's colours, where the label
 * falls, what a copy draws and the selection frame. SetUp gives each test a fresh 220 x 120
 * bitmap. Tests that use ink() keep their figure in the 20 x 20 box around (100, 50), because that
 * helper skips exactly this box.
 */
#include "graphics/bitmap.h"
#include "objects/misto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MistoDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        bmp.SetHeight(120);
        bmp.SetWidth(220);
        c = bmp.GetCanvas();
    }
    // The bounding box of every non-white pixel, or an empty rect when there is none.
    TRect ink()
    {
        // Starting inside out lets the first inked pixel set all four sides; with no ink Right
        // stays -1, which the tests look for. Right and Bottom are the last inked column and row,
        // not one past them.
        TRect r(1000, 1000, -1, -1);
        for (int y = 0; y < bmp.GetHeight(); ++y)
            for (int x = 0; x < bmp.GetWidth(); ++x)
                if (c->GetPixel(x, y) != clWhite && !(x >= 90 && x <= 110 && y >= 40 && y <= 60)) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x);
                    r.Bottom = std::max(r.Bottom, y);
                }
        return r;
    }
    TBitmap bmp;
    TCanvas* c = nullptr;
};

TEST_F(MistoDrawing, FigureIsFilledInItsColourAndLeavesClearBrushAndBlackPen)
{
    misto_t m({100, 50}, 20, 20, mesto, clBlue, clRed, "", 0, bez_popisku);
    m.kresli(c);
    EXPECT_EQ(c->GetPixel(100, 55), clRed); // the block
    EXPECT_EQ(c->GetPixel(110, 60), clBlue); // outline corner
    EXPECT_EQ(c->GetPixel(100, 45), clWhite); // the notch between the spikes
    EXPECT_EQ(c->Brush->Style, bsClear);
    EXPECT_EQ(c->Pen->Color, clBlack);
    EXPECT_EQ(ink().Right, -1) << "no label is drawn";
}

TEST_F(MistoDrawing, LabelStandsOnItsSideAtTheGap)
{
    const String text = "Brno";
    const int W = c->TextWidth(text), H = c->TextHeight(text);
    ASSERT_GT(W, 0);
    // The box spans x 90 to 110 and y 40 to 60 and the gap is 5, so the text ends at x 85 on the
    // left, starts at x 115 on the right, ends at y 35 above and starts at y 65 below.
    const struct {
        std::uint8_t poloha;
        int left, top; // where the text's box starts
    } cases[] = {{vlevo, 85 - W, 40}, {vpravo, 115, 40}, {nad, 90, 35 - H}, {pod, 90, 65}};
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.poloha));
        // kresli leaves the brush clear, so it must be solid white again before the previous
        // case's label can be wiped.
        c->Brush->Style = bsSolid;
        c->Brush->Color = clWhite;
        c->FillRect(c->GetClipRect());
        misto_t m({100, 50}, 20, 20, mesto, clRed, clRed, text, 5, k.poloha);
        m.kresli(c);
        const TRect r = ink();
        ASSERT_NE(r.Right, -1) << "the label is drawn";
        EXPECT_GE(r.Left, k.left);
        EXPECT_GE(r.Top, k.top);
        EXPECT_LE(r.Right, k.left + W);
        EXPECT_LE(r.Bottom, k.top + H);
        EXPECT_LE(r.Left, k.left + 3) << "the text starts at its corner";
    }
}

TEST_F(MistoDrawing, CopyDrawsLikeItsSourceAfterTheSourceIsGone)
{
    TBitmap other;
    other.SetHeight(120);
    other.SetWidth(220);
    auto* m = new misto_t({100, 50}, 25, 31, vez, clGreen, clYellow, "Hrad", 3, pod);
    misto_t* k = m->kopie();
    m->kresli(c);
    // With the source gone before the copy draws, the copy needs points, colours and a label of
    // its own to give the same image.
    delete m;
    k->kresli(other.GetCanvas());
    EXPECT_TRUE(bmp.Image() == other.Image());
    delete k;
}

TEST_F(MistoDrawing, SelectedPlaceIsDrawnAgainWithItsDottedFrame)
{
    misto_t m({100, 50}, 20, 20, vez, clRed, clRed, "", 0, bez_popisku);
    m.kresli_vybrany(c);
    EXPECT_EQ(c->GetPixel(100, 55), clRed); // the shaft
    // The shaft covers x 95 to 105 and its outline is red, so black at 90 to 93 comes from the
    // frame; one pixel of the four is enough, as a dotted line has gaps.
    bool frame = false; // the bottom edge of the box, beside the shaft
    for (int x = 90; x <= 93; ++x)
        frame |= c->GetPixel(x, 60) == clBlack;
    EXPECT_TRUE(frame);
    EXPECT_EQ(c->GetPixel(100, 61), clWhite);
    EXPECT_EQ(c->Pen->Style, psDot);
}

} // namespace
