/*
 * Draws on a 40 x 40 bitmap and reads single pixels back to pin down what polygons, rectangles,
 * fills and text leave behind. The fixture sizes the bitmap before it takes the canvas, so each
 * test starts from its own picture. The bitmap and its canvas outlive the test body, which matters
 * for callbacks left on the canvas.
 */
#include "platform/canvas.h"

#include "platform/bitmap.h"

#include <gtest/gtest.h>

namespace {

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
    // The second argument is the index of the last point, not the count: 3 draws all four corners
    // and closes the square.
    c->Polygon(square, 3);
    for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {15, 10}, {10, 15}, {20, 15}, {15, 20}})
        EXPECT_EQ(c->GetPixel(x, y), clRed) << x << "," << y;
    EXPECT_EQ(c->GetPixel(11, 11), clBlue);
    EXPECT_EQ(c->GetPixel(19, 19), clBlue);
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
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(c->GetPixel(x, y), clWhite);
}

TEST_F(Canvas, RectangleTakesCornersInAnyOrderAndDrawsBothEdges)
{
    for (auto [x1, y1, x2, y2] : {std::tuple{30, 8, 10, 20}, {10, 20, 30, 8}, {10, 8, 30, 20}}) {
        // The brush fills with its current colour, so it is set to solid white to wipe the last
        // round before it turns lime.
        c->Brush->Style = bsSolid;
        c->Brush->Color = clWhite;
        c->FillRect(c->GetClipRect());
        c->Pen->Color = clBlack;
        c->Pen->Style = psSolid;
        c->Brush->Color = clLime;
        c->Rectangle(x1, y1, x2, y2);
        EXPECT_EQ(c->GetPixel(10, 8), clBlack);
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
    EXPECT_EQ(calls, 4);
    // The callback refers to the local counter, so it is dropped before the counter goes out of
    // scope.
    c->OnChange = nullptr;
}

TEST_F(Canvas, TextStartsAtItsTopLeftCornerInTheFontColour)
{
    c->Brush->Style = bsClear;
    c->Font->Color = clRed;
    c->TextOut(10, 12, "H");
    // Starting at 100, beyond the bitmap, makes the upper bounds below fail when no pixel was
    // drawn.
    int top = 100, left = 100, red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (c->GetPixel(x, y) != clWhite) {
                top = std::min(top, y);
                left = std::min(left, x);
                red += c->GetPixel(x, y) == clRed;
            }
    EXPECT_GE(top, 12);
    EXPECT_LE(top, 12 + c->TextHeight("H") / 2);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 13);
    EXPECT_GT(red, 0);
    EXPECT_GT(c->TextWidth("HH"), c->TextWidth("H"));
}

} // namespace
