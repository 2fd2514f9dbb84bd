#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "objects/misto.h"
#include "test_support/exact_polygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// Sizes and gaps at the ends of the integer range: the drawing is cut at the picture's edges, with
// no signed overflow (the sanitizer build is the judge of that) and in no time.

namespace {

constexpr int kSide = 64;

void freshPicture(TBitmap& bmp)
{
    bmp.SetWidth(kSide);
    bmp.SetHeight(kSide);
}

TEST(ExtremeSizes, PlacesOfEveryExtremeSizeDrawAndFrameWithinThePicture)
{
    struct SizeCase {
        int vyska, sirka;
    };
    const SizeCase sizes[]
        = {{INT_MAX, INT_MAX}, {INT_MAX, 20}, {20, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, 20}, {INT_MAX, INT_MIN},
           {-1, -1},           {0, 0},        {1, 1}};
    for (const SizeCase& s : sizes)
        for (std::uint8_t kind : {std::uint8_t(mesto), std::uint8_t(vez)})
            for (TPoint centre : {TPoint(32, 32), TPoint(0, 0), TPoint(kSide - 1, kSide - 1)}) {
                SCOPED_TRACE(std::to_string(s.vyska) + " x " + std::to_string(s.sirka) + " kind " + std::to_string(kind)
                             + " at " + std::to_string(centre.x));
                TBitmap bmp;
                freshPicture(bmp);
                misto_t m(centre, s.vyska, s.sirka, kind, clRed, clRed, "Abc", 5, vpravo);
                m.kresli_vybrany(bmp.GetCanvas());
                misto_t copy(m);
                copy.kresli(bmp.GetCanvas());

                // The figure alone, outlined in another colour, lies where its corners say.
                TBitmap figure;
                freshPicture(figure);
                misto_t bare(centre, s.vyska, s.sirka, kind, clRed, clBlue, "", 0, bez_popisku);
                bare.kresli(figure.GetCanvas());
                const PolygonCheck check = CheckPolygon(figure.Image(), bare.body, bare.pocet_bodu, ColorToRgb(clBlue));
                EXPECT_EQ(check.wrong, 0) << check.first;
            }
}

TEST(ExtremeSizes, HugePlacesCoverThePictureAsTheirFiguresSay)
{
    TBitmap bmp;
    freshPicture(bmp);
    TCanvas* c = bmp.GetCanvas();
    // A tower's body fills the upper half of its box at full width and its shaft the lower half:
    // centred in the picture, it covers all of it.
    misto_t tower(TPoint(32, 32), INT_MAX, INT_MAX, vez, clBlue, clBlue, "", 0, bez_popisku);
    tower.kresli(c);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}})
        EXPECT_EQ(c->GetPixel(x, y), clBlue) << x << "," << y;

    // A town's notch between its spikes reaches the centre line and is far wider than the
    // picture, so only the lower half is covered.
    TBitmap other;
    freshPicture(other);
    TCanvas* d = other.GetCanvas();
    misto_t town(TPoint(32, 32), INT_MAX, INT_MAX, mesto, clGreen, clGreen, "", 0, bez_popisku);
    town.kresli(d);
    for (auto [x, y] : {std::pair{0, 40}, {63, 63}, {32, 33}})
        EXPECT_EQ(d->GetPixel(x, y), clGreen) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {63, 20}, {32, 31}})
        EXPECT_EQ(d->GetPixel(x, y), clWhite) << x << "," << y;
}

TEST(ExtremeSizes, LabelsWithExtremeGapsLandOutsideOrWhereTheGapBringsThem)
{
    struct GapCase {
        int sirka, mezera;
        bool inside; // whether the label reaches the picture
    };
    const GapCase gaps[] = {
        {20, INT_MIN, false},
        {20, INT_MAX, false},
        {INT_MAX, INT_MIN, false},
        {INT_MAX, INT_MAX, false},
        {INT_MIN, INT_MIN, false},
        {INT_MIN, INT_MAX, false},
        // The edges lie 2^30 - 1 either side of the centre, and the gap brings a label beside
        // the box back into the picture.
        {INT_MAX, -1073741823, true},
    };
    for (const GapCase& g : gaps)
        for (std::uint8_t where : {std::uint8_t(vlevo), std::uint8_t(vpravo), std::uint8_t(nad), std::uint8_t(pod)}) {
            SCOPED_TRACE("width " + std::to_string(g.sirka) + " gap " + std::to_string(g.mezera) + " side "
                         + std::to_string(where));
            TBitmap withLabel, without;
            freshPicture(withLabel);
            freshPicture(without);
            // Height 20 keeps the box's top edge inside, where a label beside it starts.
            misto_t labelled(TPoint(32, 32), 20, g.sirka, vez, clRed, clRed, "Abc", g.mezera, where);
            misto_t bare(TPoint(32, 32), 20, g.sirka, vez, clRed, clRed, "", g.mezera, where);
            labelled.kresli(withLabel.GetCanvas());
            bare.kresli(without.GetCanvas());
            const bool differs = !(withLabel.Image() == without.Image());
            EXPECT_EQ(differs, g.inside && (where == vlevo || where == vpravo));
        }
}

TEST(ExtremeSizes, CanvasCutsShapesAndTextAtTheEndsOfTheRange)
{
    TBitmap bmp;
    freshPicture(bmp);
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Color = clYellow;
    c->Pen->Color = clBlack;
    c->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(c->GetPixel(0, 0), clYellow);
    EXPECT_EQ(c->GetPixel(63, 63), clYellow);

    c->Brush->Color = clAqua;
    c->FillRect(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(c->GetPixel(31, 31), clAqua);

    // A square far larger than the picture, its corners at the ends of the range.
    c->Brush->Color = clFuchsia;
    const TPoint square[4] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    c->Polygon(square, 3);
    EXPECT_EQ(c->GetPixel(0, 63), clFuchsia);

    // Wholly outside on every side: nothing changes.
    const QImage before = bmp.Image().copy();
    for (TPoint at : {TPoint(INT_MIN, 0), TPoint(INT_MAX, 0), TPoint(0, INT_MIN), TPoint(0, INT_MAX)}) {
        c->TextOut(at.x, at.y, "Abc");
        const TPoint far[3] = {at, TPoint(at.x, at.y), TPoint(at.x, at.y)};
        c->Polygon(far, 2);
    }
    EXPECT_TRUE(bmp.Image() == before);
}

TEST(ExtremeSizes, HexesUpToTheLargestHeightDrawCutOffInASmallPicture)
{
    for (int height : {0, 1, 114, 115, 130, 500, 999}) {
        SCOPED_TRACE("height " + std::to_string(height));
        TBitmap bmp;
        bmp.SetWidth(129);
        bmp.SetHeight(129);
        hex_t h(64, 64, height);
        h.stetec->Color = clRed;
        h.kresli(bmp.GetCanvas());
        TCanvas* c = bmp.GetCanvas();
        if (height >= 500) {
            for (auto [x, y] : {std::pair{0, 0}, {128, 128}, {64, 0}, {0, 64}})
                EXPECT_EQ(c->GetPixel(x, y), clRed) << x << "," << y;
        }
        if (height >= 4) {
            EXPECT_EQ(c->GetPixel(64, 64), clRed);
        }
    }
}

} // namespace
