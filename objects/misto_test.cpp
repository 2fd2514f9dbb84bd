#include "objects/misto.h"

#include "graphics/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TPoint> body(const misto_t& m) { return {m.body, m.body + m.pocet_bodu}; }

struct FigureCase {
    std::uint8_t typ;
    int vyska, sirka;
    std::vector<TPoint> points;
};

TEST(Misto, FiguresFillTheBoxByTruncatingDivisions)
{
    const FigureCase cases[] = {
        {mesto, 20, 20, {{110, 60}, {110, 50}, {106, 40}, {103, 50}, {97, 50}, {94, 40}, {90, 50}, {90, 60}}},
        {vez,
         20,
         20,
         {{105, 60},
          {105, 50},
          {110, 50},
          {110, 40},
          {106, 40},
          {106, 45},
          {102, 45},
          {102, 40},
          {98, 40},
          {98, 45},
          {94, 45},
          {94, 40},
          {90, 40},
          {90, 50},
          {95, 50},
          {95, 60}}},
        {mesto, 25, 31, {{115, 62}, {115, 50}, {110, 38}, {105, 50}, {95, 50}, {90, 38}, {85, 50}, {85, 62}}},
        {vez,
         25,
         31,
         {{107, 62},
          {107, 50},
          {115, 50},
          {115, 38},
          {109, 38},
          {109, 44},
          {103, 44},
          {103, 38},
          {97, 38},
          {97, 44},
          {91, 44},
          {91, 38},
          {85, 38},
          {85, 50},
          {93, 50},
          {93, 62}}},
        // Too narrow for spikes or crenels: the points collapse but keep their number.
        {mesto, 20, 2, {{101, 60}, {101, 50}, {100, 40}, {100, 50}, {100, 50}, {100, 40}, {99, 50}, {99, 60}}},
        {vez,
         8,
         4,
         {{101, 54},
          {101, 50},
          {102, 50},
          {102, 46},
          {102, 46},
          {102, 48},
          {102, 48},
          {102, 46},
          {98, 46},
          {98, 48},
          {98, 48},
          {98, 46},
          {98, 46},
          {98, 50},
          {99, 50},
          {99, 54}}},
        {7, 20, 20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.typ) + " " + std::to_string(c.vyska) + "x" + std::to_string(c.sirka));
        const misto_t m({100, 50}, c.vyska, c.sirka, c.typ, clRed, clBlue, "", 0, bez_popisku);
        EXPECT_EQ(body(m), c.points);
    }
}

TEST(Misto, NewPlaceHasSolidPenAndBrushInItsColours)
{
    const misto_t m({1, 2}, 20, 20, vez, clRed, clBlue, "A", 5, vpravo);
    EXPECT_EQ(m.pero->Color, clRed);
    EXPECT_EQ(m.pero->Mode, pmCopy);
    EXPECT_EQ(m.pero->Style, psSolid);
    EXPECT_EQ(m.pero->Width, 1);
    EXPECT_EQ(m.stetec->Color, clBlue);
    EXPECT_EQ(m.stetec->Style, bsSolid);
    EXPECT_TRUE(m.je_misto());
}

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
    const struct {
        std::uint8_t poloha;
        int left, top; // where the text's box starts
    } cases[] = {{vlevo, 85 - W, 40}, {vpravo, 115, 40}, {nad, 90, 35 - H}, {pod, 90, 65}};
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.poloha));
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

// The picture of a 10 x 10 map of height 30, with labels whose glyphs reach past the picture's
// edge while their box of width by line height lies wholly outside it.
TEST(MistoLabel, GlyphsThatReachIntoThePictureFromBeyondItsEdgeAreDrawnAndBounded)
{
    const struct {
        const char* text;
        TPoint stred;
        std::uint8_t poloha;
        int mezera;
        std::vector<TPoint> black;
    } cases[] = {
        {"J", {250, 100}, vpravo, 4, {{263, 101}}},
        {"\xC3\x89" /* É */, {100, 330}, pod, 5, {{93, 344}}},
        {"\xC4\x8F" /* ď */, {30, 200}, vlevo, 20, {{0, 192}, {0, 193}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TBitmap bmp;
        bmp.SetWidth(264);
        bmp.SetHeight(345);
        TCanvas* c = bmp.GetCanvas();
        misto_t m(k.stred, 20, 20, mesto, clRed, clRed, k.text, k.mezera, k.poloha);
        m.kresli(c);
        for (const TPoint& p : k.black)
            EXPECT_EQ(c->GetPixel(p.x, p.y), clBlack) << p.x << ", " << p.y;
        const TRect r = m.rozsah(c);
        for (int y = 0; y < bmp.GetHeight(); ++y)
            for (int x = 0; x < bmp.GetWidth(); ++x)
                if (c->GetPixel(x, y) != clWhite) {
                    ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << x << ", " << y;
                }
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
    bool frame = false; // the bottom edge of the box, beside the shaft
    for (int x = 90; x <= 93; ++x)
        frame |= c->GetPixel(x, 60) == clBlack;
    EXPECT_TRUE(frame);
    EXPECT_EQ(c->GetPixel(100, 61), clWhite);
    EXPECT_EQ(c->Pen->Style, psDot);
}

} // namespace
