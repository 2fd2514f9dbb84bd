/*
 * Draws closed polygons with corners inside, across and far outside a small bitmap, then reads the
 * pixels back. The smaller shapes are checked at their corners, and a drawn map along one bottom
 * edge, where the outline must have the pen colour. Shapes with corners near the limits of int go
 * through an exact polygon check of the whole picture instead.
 */
#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "test_support/exact_polygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Polygons handed to the canvas with the pen of a cell and a fill of their own.
struct CornerCase {
    const char* name;
    std::vector<TPoint> points;
};

// Sets only the two colours, so pen and brush keep the styles of a new canvas. Polygon takes the
// index of the last point, not the count: the six corners of a hex are passed as 5.
void drawOnFreshPicture(TBitmap& bmp, int side, const CornerCase& k, TColor pen, TColor fill)
{
    bmp.SetWidth(side);
    bmp.SetHeight(side);
    TCanvas* c = bmp.GetCanvas();
    c->Pen->Color = pen;
    c->Brush->Color = fill;
    c->Polygon(k.points.data(), int(k.points.size()) - 1);
}

TEST(CanvasOutline, EveryCornerOfAClosedOutlineIsDrawnWhateverDrawsIt)
{
    const CornerCase cases[] = {
        {"hex, height 30", {{32, 25}, {48, 25}, {56, 40}, {48, 55}, {32, 55}, {24, 40}}},
        {"hex, height 8", {{40, 36}, {44, 36}, {46, 40}, {44, 44}, {40, 44}, {38, 40}}},
        {"hex cut by the right edge", {{70, 25}, {86, 25}, {94, 40}, {86, 55}, {70, 55}, {62, 40}}},
        {"hex too large to record", {{-100, -200}, {300, -200}, {500, 40}, {300, 75}, {-100, 75}, {-300, 40}}},
        {"triangle", {{10, 10}, {60, 30}, {20, 70}}},
        {"the same triangle backwards", {{20, 70}, {60, 30}, {10, 10}}},
        {"town", {{60, 70}, {60, 60}, {56, 50}, {53, 60}, {47, 60}, {44, 50}, {40, 60}, {40, 70}}},
    };
    for (const CornerCase& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap bmp;
        drawOnFreshPicture(bmp, 80, k, clGray, clYellow);
        TCanvas* c = bmp.GetCanvas();
        // Corners off the 80 by 80 picture are skipped: the hex cut by the right edge is checked
        // at x 70, 70 and 62, but not at 86 or 94.
        for (const TPoint& corner : k.points)
            if (corner.x >= 0 && corner.y >= 0 && corner.x < 80 && corner.y < 80) {
                EXPECT_EQ(c->GetPixel(corner.x, corner.y), clGray) << corner.x << "," << corner.y;
            }
    }
}

TEST(CanvasOutline, TheBottomRowOfAnEvenColumnHasNoGapInItsOutline)
{
    const hex_t vzor(0, 0, 30);
    TBitmap bmp;
    // The map gets the canvas before the bitmap has its size, because that size is asked of the
    // map.
    mapa_t mapa(bmp.GetCanvas(), 3, 4, &vzor);
    bmp.SetWidth(mapa.sirka_v_pixelech());
    bmp.SetHeight(mapa.vyska_v_pixelech());
    mapa.kresli(bmp.GetCanvas());
    // The lowest cell of column 2 ends at y 105 + 15; its bottom edge runs from x 40 to 56.
    for (int x = 40; x <= 56; ++x)
        EXPECT_EQ(bmp.GetCanvas()->GetPixel(x, 120), clGray) << x;
}

// Corners far outside the picture: every edge that crosses it must keep its slope.
TEST(CanvasOutline, FarOffCornersKeepEveryEdgeOnItsLine)
{
    // The first triangle's upper edge must pass x 100 at y 50. The sliver's long edges cross x 0
    // at y 80 and 81, and its width, 4294967294, does not fit in a 32-bit int.
    const CornerCase cases[] = {
        {"triangle reaching 2^31 to the right, slope 1/2", {{0, 0}, {2000000000, 1000000000}, {0, 150}}},
        {"triangle reaching far up and left", {{150, 150}, {-1999999999, -1500000000}, {20, 150}}},
        {"town 2 000 000 000 high",
         {{1500, 1000000040},
          {1500, 40},
          {1000, -999999960},
          {750, 40},
          {-750, 40},
          {-1000, -999999960},
          {-1500, 40},
          {-1500, 1000000040}}},
        {"quad at the ends of the range", {{INT_MIN, -1000}, {INT_MAX, INT_MIN}, {200, INT_MAX}, {-5, 80}}},
        {"sliver crossing the picture", {{-2147483647, 10}, {2147483647, 150}, {2147483647, 152}}},
    };
    for (const CornerCase& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap bmp;
        drawOnFreshPicture(bmp, 160, k, clRed, clBlue);
        // Unlike Polygon, CheckPolygon is given the number of points.
        const PolygonCheck check = CheckPolygon(bmp.Image(), k.points.data(), int(k.points.size()), ColorToRgb(clBlue));
        EXPECT_EQ(check.wrong, 0) << check.first;
    }
}

} // namespace
