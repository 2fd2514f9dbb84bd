/*
 * Checks the points, pen and brush a new place holds, without a canvas, and then the drawing and
 * the bounds of labels at the edge of a picture. The figure test compares whole point lists, so
 * the number and order of the points count as well as their positions.
 */
#include "objects/misto.h"

#include "graphics/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TPoint> body(const misto_t& m) { return {m.body, m.body + m.pocet_bodu}; }

// vyska stands before sirka, as in the constructor; both are ints, so a swap would still compile.
// The points run from the bottom right corner up, across the top to the left and down to the
// bottom left.
struct FigureCase {
    std::uint8_t typ;
    int vyska, sirka;
    std::vector<TPoint> points;
};

TEST(Misto, FiguresFillTheBoxByTruncatingDivisions)
{
    // For height 25 and width 31 the halves are 12 and 15, so the box is x 85 to 115, y 38 to 62.
    // The town's inner points lie 31 / 3 = 10 and 31 / 6 = 5 from the centre. The tower's shaft
    // lies 31 / 4 = 7 from it, and its crenels step 31 / 5 = 6 in from the edges and are 25 / 4 =
    // 6 deep. Type 7 is neither figure and has no points.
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
    // Red and blue differ from each other and from the defaults of TPen and TBrush, so a swapped
    // or unset colour shows.
    const misto_t m({1, 2}, 20, 20, vez, clRed, clBlue, "A", 5, vpravo);
    EXPECT_EQ(m.pero->Color, clRed);
    EXPECT_EQ(m.pero->Mode, pmCopy);
    EXPECT_EQ(m.pero->Style, psSolid);
    EXPECT_EQ(m.pero->Width, 1);
    EXPECT_EQ(m.stetec->Color, clBlue);
    EXPECT_EQ(m.stetec->Style, bsSolid);
    EXPECT_TRUE(m.je_misto());
}

// The picture of a 10 x 10 map of height 30, with labels whose glyphs reach past the picture's
// edge while their box of width by line height lies wholly outside it.
TEST(Misto, GlyphsThatReachIntoThePictureFromBeyondItsEdgeAreDrawnAndBounded)
{
    // For J the right edge 260 plus the gap 4 starts the text at x 264, yet the glyph touches the
    // last column, 263. For É the bottom edge 340 plus 5 gives y 345, yet its accent touches the
    // last row, 344. For ď the left edge 20 less the gap 20 ends the text's box at x 0, yet the
    // glyph reaches into column 0.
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
        // The figure is red inside and out, so a black pixel belongs to the label.
        for (const TPoint& p : k.black)
            EXPECT_EQ(c->GetPixel(p.x, p.y), clBlack) << p.x << ", " << p.y;
        const TRect r = m.rozsah(c);
        for (int y = 0; y < bmp.GetHeight(); ++y)
            for (int x = 0; x < bmp.GetWidth(); ++x)
                if (c->GetPixel(x, y) != clWhite) {
                    // Right and Bottom of rozsah are exclusive, and the figure's own pixels must
                    // lie within the bounds too.
                    ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << x << ", " << y;
                }
    }
}

} // namespace
