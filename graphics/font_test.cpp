#include "graphics/font.h"

#include "graphics/bitmap.h"
#include "graphics/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Runs of inked columns in the text drawn in the canvas's default font; a letter that does not
// touch its neighbour is a run of its own.
int inked_runs(const char* text, std::set<TColor>& colours)
{
    TBitmap bmp;
    bmp.SetHeight(24);
    bmp.SetWidth(120);
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Style = bsClear;
    c->TextOut(2, 2, text);
    int runs = 0;
    bool in_run = false;
    for (int x = 0; x < 120; ++x) {
        bool inked = false;
        for (int y = 0; y < 24; ++y) {
            colours.insert(c->GetPixel(x, y));
            inked = inked || c->GetPixel(x, y) != clWhite;
        }
        runs += inked && !in_run;
        in_run = inked;
    }
    return runs;
}

TEST(Font, LabelsInTheDefaultFontKeepTheirLettersApartWithoutAntialiasing)
{
    struct Case {
        const char* text;
        int runs;
    };
    // "rn" that merges reads as "m"; "ll" and "ij" must not run together either.
    const Case cases[] = {{"rn", 2}, {"m", 1}, {"Brno", 4}, {"ll", 2}, {"Mimon", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::set<TColor> colours;
        EXPECT_EQ(inked_runs(c.text, colours), c.runs);
        // No shades of grey: the picture holds only the colours drawn.
        EXPECT_EQ(colours, (std::set<TColor>{clBlack, clWhite}));
    }
}

} // namespace
