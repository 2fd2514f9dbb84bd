/*
 * Draws shapes and text on a 40 by 40 bitmap and reads the result back, pixel by pixel for shapes
 * and mostly as a whole picture for text, which must equal what PlainText gives for the same place
 * and font. Tests that draw repeatedly on one bitmap paint it white in between, so that no pass is
 * judged by pixels of the one before. For that they need a solid brush, and they set it back to
 * clear before TextOut, since a solid brush also fills the box behind the text.
 */
#include "graphics/canvas.h"

#include "graphics/bitmap.h"
#include "test_support/label_texts.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The test framework builds a new fixture for each test, so changes to pen, brush, font or bitmap
// size do not reach the next one. The canvas pointer is fetched once, after sizing; a test that
// widens the bitmap later goes on using it.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        bmp.SetHeight(40);
        bmp.SetWidth(40);
        c = bmp.GetCanvas();
    }
    TBitmap bmp;
    TCanvas* c = nullptr;
};

TEST_F(Canvas, PolygonOutlinesWithOnePixelPenAndFillsInside)
{
    c->Pen->Color = clRed;
    c->Brush->Color = clBlue;
    const TPoint square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // The 3 is the index of the last corner. The canvas closes the outline itself, so (10, 15)
    // below lies on the edge from the last corner back to the first.
    c->Polygon(square, 3);
    for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {15, 10}, {10, 15}, {20, 15}, {15, 20}})
        EXPECT_EQ(c->GetPixel(x, y), clRed) << x << "," << y;
    EXPECT_EQ(c->GetPixel(11, 11), clBlue);
    EXPECT_EQ(c->GetPixel(19, 19), clBlue);
    // One pixel beyond the edges at x 20 and x 10, so a thicker outline would show here.
    EXPECT_EQ(c->GetPixel(21, 15), clWhite);
    EXPECT_EQ(c->GetPixel(9, 15), clWhite);
}

TEST_F(Canvas, ClearPenAndClearBrushDrawNothingOfTheirOwn)
{
    const TPoint square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    c->Pen->Style = psClear;
    c->Brush->Style = bsClear;
    c->Polygon(square, 3);
    c->Rectangle(5, 5, 30, 30);
    // Relies on a new bitmap being white. ASSERT stops at the first wrong pixel instead of
    // reporting up to 1600 of them.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(c->GetPixel(x, y), clWhite);
}

TEST_F(Canvas, RectangleTakesCornersInAnyOrderAndDrawsBothEdges)
{
    // The same rectangle from its top right, bottom left and top left corner.
    for (auto [x1, y1, x2, y2] : {std::tuple{30, 8, 10, 20}, {10, 20, 30, 8}, {10, 8, 30, 20}}) {
        c->Brush->Style = bsSolid;
        c->Brush->Color = clWhite;
        // Wipes the rectangle of the previous pass; otherwise the second and third orders would
        // pass on pixels left by the first. The brush turns lime only after this.
        c->FillRect(c->GetClipRect());
        c->Pen->Color = clBlack;
        c->Pen->Style = psSolid;
        c->Brush->Color = clLime;
        c->Rectangle(x1, y1, x2, y2);
        EXPECT_EQ(c->GetPixel(10, 8), clBlack);
        // The second corner belongs to the rectangle: x 30 is still outline and x 31 is white.
        EXPECT_EQ(c->GetPixel(30, 20), clBlack);
        EXPECT_EQ(c->GetPixel(20, 14), clLime);
        EXPECT_EQ(c->GetPixel(31, 20), clWhite);
    }
}

TEST_F(Canvas, TellsItsOwnerAfterEveryDrawing)
{
    int calls = 0;
    c->OnChange = [&](const TRect&) { ++calls; };
    const TPoint tri[3] = {{1, 1}, {10, 1}, {5, 8}};
    c->Polygon(tri, 2);
    c->Rectangle(1, 1, 5, 5);
    c->FillRect(TRect(0, 0, 3, 3));
    c->TextOut(2, 2, "Ab");
    // Four drawings, four calls: a shape with both outline and fill is told once, not once for
    // each part.
    EXPECT_EQ(calls, 4);
    // The callback holds a reference to the local counter, while the canvas lives on in the
    // fixture after the test body ends.
    c->OnChange = nullptr;
}

TEST_F(Canvas, TextStartsAtItsTopLeftCornerInTheFontColour)
{
    c->Brush->Style = bsClear;
    c->Font->Color = clRed;
    c->TextOut(10, 12, "H");
    // The starting 100 lies outside the picture, so if no ink is found the upper limits below
    // fail.
    int top = 100, left = 100, red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (c->GetPixel(x, y) != clWhite) {
                top = std::min(top, y);
                left = std::min(left, x);
                // Counts pixels of the pure font colour only. Smoothed glyph edges may be blends,
                // so the test asks for at least one such pixel, not for all ink to be red.
                red += c->GetPixel(x, y) == clRed;
            }
    // The given y is the top of the line, not the baseline: with a baseline at 12 the H would
    // stand above it and fail here.
    EXPECT_GE(top, 12);
    EXPECT_LE(top, 12 + c->TextHeight("H") / 2);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 13);
    EXPECT_GT(red, 0);
    EXPECT_GT(c->TextWidth("HH"), c->TextWidth("H"));
}

// Glyphs of the label font that reach beyond their box of width by line height: left of the
// start, past the width, above the line and below it.
const char* const kGlyphsBeyondTheirBox[] = {"J",
                                             "\xC3\xAC" /* ì */,
                                             "\xC6\x92" /* ƒ */,
                                             "\xC4\x84" /* Ą */,
                                             "\xC4\x8F" /* ď */,
                                             "\xC3\x89" /* É */,
                                             "\xC4\x8C" /* Č */,
                                             "\xC5\x98" /* Ř */,
                                             "\xC5\xBD" /* Ž */,
                                             "\xC3\x9D" /* Ý */,
                                             "gjpq_",
                                             "f"};

TEST_F(Canvas, TextJustOffEveryEdgeDrawsWhatQPainterDrawsOfIt)
{
    c->Brush->Style = bsClear;
    int inkOutsideTheBox = 0;
    for (const char* text : kGlyphsBeyondTheirBox) {
        SCOPED_TRACE(text);
        const int w = c->TextWidth(text), h = c->TextHeight(text);
        // Starts from just inside each edge to a line height beyond it.
        std::vector<TPoint> at;
        // At d = -2 the box still covers the first two columns on the left, and on the right it
        // starts at x 36, four columns inside. From d = 0 on the left and d = 2 on the right the
        // box is wholly off the picture, and only overhanging ink can show.
        for (int d = -2; d <= h + 4; ++d) {
            at.push_back({-w - d, 10});
            at.push_back({40 + d - 2, 10});
            at.push_back({10, -h - d});
            at.push_back({10, 40 + d - 2});
        }
        for (const TPoint& p : at) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            c->Brush->Style = bsSolid;
            c->Brush->Color = clWhite;
            c->FillRect(c->GetClipRect());
            c->Brush->Style = bsClear;
            c->TextOut(p.x, p.y, text);
            const QImage plain = PlainText(40, 40, p.x, p.y, text, *c->Font);
            ASSERT_TRUE(bmp.Image() == plain);
            const bool boxOutside = p.x + w <= 0 || p.x >= 40 || p.y + h <= 0 || p.y >= 40;
            // Text placed at -1000, -1000 leaves a blank picture, so a difference from it means
            // that ink reached the picture although the box did not.
            inkOutsideTheBox += boxOutside && plain != PlainText(40, 40, -1000, -1000, text, *c->Font);
        }
    }
    // Otherwise the cases above never met a glyph that draws outside its box.
    EXPECT_GT(inkOutsideTheBox, 0);
}

TEST_F(Canvas, TextBoundsHoldEveryPixelTheTextChanges)
{
    c->Brush->Style = bsClear;
    for (const char* text : kGlyphsBeyondTheirBox) {
        SCOPED_TRACE(text);
        // Starting at 12, 12 leaves room for ink to the left of and above the start, which would
        // otherwise be cut off and go unchecked.
        const int x = 12, y = 12;
        const QImage plain = PlainText(40, 40, x, y, text, *c->Font);
        const TRect b = c->TextBounds(text);
        // The bounds are relative to the start of the text and hold at least its box of width by
        // height, even where the ink is smaller.
        EXPECT_LE(b.Left, 0);
        EXPECT_LE(b.Top, 0);
        EXPECT_GE(b.Right, c->TextWidth(text));
        EXPECT_GE(b.Bottom, c->TextHeight(text));
        for (int py = 0; py < 40; ++py)
            for (int px = 0; px < 40; ++px)
                if (plain.pixel(px, py) != QColor(Qt::white).rgb()) {
                    ASSERT_GE(px, x + b.Left);
                    // Right and Bottom are exclusive: with b.Right at 9 the last column allowed is
                    // x 20.
                    ASSERT_LT(px, x + b.Right);
                    ASSERT_GE(py, y + b.Top);
                    ASSERT_LT(py, y + b.Bottom);
                }
    }
}

// The canvas lays a text out once and draws it from that; every text and style must come out
// as QPainter draws the text itself, at every place after the first from what was kept.
TEST_F(Canvas, TextKeptFromAnEarlierDrawingComesOutAsQPainterDrawsIt)
{
    // Texts that go wrong if characters are placed one by one or read as markup: kerned pairs,
    // control characters, right-to-left and joined scripts, a combining mark, tags, leading spaces
    // and possible ligatures.
    const char* const texts[] = {"AV To Wa",
                                 "a\tb",
                                 "a\nb",
                                 "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" /* Hebrew */,
                                 "ab \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7" /* Arabic */,
                                 "e\xCC\x81" /* e + acute */,
                                 "<b>x</b> &amp;",
                                 "  lead",
                                 "fi ffl"};
    const std::uint8_t styles[] = {0, fsBold, fsItalic, fsUnderline, fsStrikeOut, fsBold | fsUnderline | fsStrikeOut};
    bmp.SetWidth(120);
    for (std::uint8_t style : styles)
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " style " + std::to_string(style));
            c->Font->Style = style;
            // The first start is inside the picture; the later two reuse what was kept while cut
            // by an edge. At x 117 only three columns of the 120 remain.
            for (const TPoint at : {TPoint{1, 5}, TPoint{-3, 22}, TPoint{117, 30}}) {
                c->Brush->Style = bsSolid;
                c->Brush->Color = clWhite;
                c->FillRect(c->GetClipRect());
                c->Brush->Style = bsClear;
                c->TextOut(at.x, at.y, text);
                ASSERT_TRUE(bmp.Image() == PlainText(120, 40, at.x, at.y, text, *c->Font)) << at.x;
            }
        }
}

// The canvas keeps what it measured of a text; a font changed between two texts must change
// both their measures and their pixels, the colour alone only the pixels.
TEST_F(Canvas, TextAfterAChangeOfFontIsMeasuredAndDrawnInTheNewFont)
{
    c->Brush->Style = bsClear;
    const struct {
        const char* name;
        void (*change)(TFont&);
    } changes[] = {
        {"size", [](TFont& f) { f.Height = -20; }},
        {"bold", [](TFont& f) { f.Style = fsBold; }},
        {"face", [](TFont& f) { f.Name = "DejaVu Serif"; }},
        {"colour", [](TFont& f) { f.Color = clBlue; }},
    };
    // Each pass goes back to a default font first, so one property changes at a time; otherwise
    // "bold" would also carry the height of -20.
    for (const auto& k : changes) {
        SCOPED_TRACE(k.name);
        *c->Font = TFont();
        const String text = "Wm";
        // Drawing and measuring in the old font must come before the change, so that the canvas
        // has something kept that could wrongly be used again.
        c->TextOut(2, 2, text);
        const TRect before = c->TextBounds(text);
        k.change(*c->Font);
        c->Brush->Style = bsSolid;
        c->Brush->Color = clWhite;
        c->FillRect(c->GetClipRect());
        c->Brush->Style = bsClear;
        c->TextOut(2, 2, text);
        ASSERT_TRUE(bmp.Image() == PlainText(40, 40, 2, 2, text, *c->Font));
        const QFontMetrics metrics(c->Font->ToQFont());
        EXPECT_EQ(c->TextWidth(text), metrics.horizontalAdvance(ToQString(text)));
        EXPECT_EQ(c->TextHeight(text), metrics.height());
        // A new colour leaves the measures as they were, so the bounds need to differ only for the
        // other changes.
        if (std::string(k.name) != "colour") {
            EXPECT_NE(c->TextBounds(text), before);
        }
    }
}

} // namespace
