#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A full redraw tells its owner of a growing box, not of every cell; whatever it told covers
// every pixel that changed, and once the picture is read a stamp inside the old box is told anew.
TEST(CanvasOwner, AFullRedrawIsToldAsAFewGrowingBoxesThatCoverEveryChangedPixel)
{
    const hex_t vzor(0, 0, 12);
    mapa_t mapa(nullptr, 40, 30, &vzor);
    mapa.hexy.prvni_objekt()->stetec->Color = clRed; // one cell that breaks the runs
    TBitmap bmp;
    bmp.SetWidth(mapa.sirka_v_pixelech());
    bmp.SetHeight(mapa.vyska_v_pixelech());
    TCanvas* c = bmp.GetCanvas();
    const QImage before = bmp.Image().copy();
    std::vector<TRect> told;
    c->OnChange = [&](const TRect& r) { told.push_back(r); };
    mapa.kresli(c);
    const QImage& after = bmp.Image();
    ASSERT_FALSE(told.empty());
    EXPECT_LT(told.size(), std::size_t(40 * 30 / 4));
    TRect all = told.front();
    for (const TRect& r : told)
        all = Union(all, r);
    int outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)
                && !(x >= all.Left && x < all.Right && y >= all.Top && y < all.Bottom))
                ++outside;
    EXPECT_EQ(outside, 0);

    told.clear();
    mapa.hexy.posledni->objekt->kresli(c);
    EXPECT_EQ(told.size(), 1u);
    c->OnChange = nullptr;
}

} // namespace
