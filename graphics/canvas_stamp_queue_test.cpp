#include "graphics/canvas.h"
#include "test_support/first_difference.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The canvas queues polygons drawn from stamps and copies them band by band of rows; on a
// fresh picture, whose pixels start zero, what the stamps leave turns white. Every picture here
// is compared, pixel for pixel, with what a plain QPainter draws on a white picture.

namespace {

QColor qcolor(TColor c) { return ColorToQColor(c); }

struct Box {
    int left, top, right, bottom; // corners, both included
    TColor pen, fill;
};

// A fresh picture as the bitmap hands a big one over, every pixel zero, drawn on from stamps.
class BlankPicture {
public:
    BlankPicture(int width, int height) : picture_(width, height, QImage::Format_RGB32)
    {
        std::memset(picture_.bits(), 0, std::size_t(picture_.sizeInBytes()));
        canvas_.SetTarget(&picture_, true);
    }

    void draw(const Box& b)
    {
        const TPoint corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        canvas_.Pen->Color = b.pen;
        canvas_.Brush->Color = b.fill;
        canvas_.Polygon(corners, 3);
        boxes_.push_back(b);
    }

    const QImage& finished()
    {
        canvas_.Flush();
        return picture_;
    }

    // The same boxes from QPainter, every corner of the outline drawn.
    QImage expected() const
    {
        QImage image(picture_.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        for (const Box& b : boxes_) {
            const QPolygon polygon(
                {QPoint(b.left, b.top), QPoint(b.right, b.top), QPoint(b.right, b.bottom), QPoint(b.left, b.bottom)});
            p.setPen(QPen(qcolor(b.pen), 0));
            p.setBrush(qcolor(b.fill));
            p.drawPolygon(polygon);
            for (const QPoint& corner : polygon)
                p.drawPoint(corner);
        }
        return image;
    }

private:
    QImage picture_;
    TCanvas canvas_;
    std::vector<Box> boxes_;
};

// More separate stamps than the queue holds (no two straight below each other, so none joins
// a run), then a column of them to one side with a gap between: the bands that the queue
// copied out before the column came keep the gap white, on either side.
TEST(CanvasStampQueue, AColumnBesideMoreSeparateStampsThanTheQueueHoldsLeavesTheGapWhite)
{
    struct Case {
        const char* name;
        int scatterFrom, columnAt;
    };
    const Case cases[] = {{"column to the right", 10, 330}, {"column to the left", 200, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlankPicture blank(400, 300);
        int drawn = 0;
        for (int y = 2; y + 5 < 300; y += 2)
            for (int x = c.scatterFrom; x < c.scatterFrom + 150; x += 4, ++drawn)
                blank.draw({x, y, x + 3, y + 4, clNavy, (x + y) % 2 ? clYellow : clAqua});
        ASSERT_GT(drawn, 400 * 300 / 32); // the queue's room on a picture of this size
        for (int y = 4; y + 10 < 300; y += 12)
            blank.draw({c.columnAt, y, c.columnAt + 8, y + 10, clRed, clLime});
        const QImage& actual = blank.finished();
        EXPECT_EQ(firstDifference(actual, blank.expected()), "");
    }
}

// Squares side by side across whole bands; the column just after them, which nothing draws,
// lies between them and one more square further on.
TEST(CanvasStampQueue, TouchingSquaresAndOneJustAfterThemMatchPlainQPainter)
{
    for (int gap : {1, 2, 5}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        BlankPicture blank(480, 140);
        constexpr int kSide = 41, kSquares = 9;
        for (int i = 0; i < kSquares; ++i)
            blank.draw({5 + i * kSide, 10, 5 + i * kSide + kSide - 1, 10 + kSide + 60, clBlack, clYellow});
        const int after = 5 + kSquares * kSide + gap;
        blank.draw({after, 12, after + 20, 90, clBlack, clAqua});
        const QImage& actual = blank.finished();
        EXPECT_EQ(firstDifference(actual, blank.expected()), "");
    }
}

// A pen that reads the picture is drawn by QPainter's raster operation over what lies there,
// after the fill; the picture beneath has stripes so that a pen which draws nothing, or draws
// as a copy, differs.
TEST(CanvasStampQueue, PensThatReadThePictureDrawQPaintersRasterOperation)
{
    struct Case {
        const char* name;
        TPenMode mode;
        QPainter::CompositionMode op;
        TBrushStyle brush;
    };
    const Case cases[] = {
        {"xor", pmXor, QPainter::RasterOp_SourceXorDestination, bsSolid},
        {"not", pmNot, QPainter::RasterOp_NotDestination, bsSolid},
        {"xor, hollow", pmXor, QPainter::RasterOp_SourceXorDestination, bsClear},
        {"not, hollow", pmNot, QPainter::RasterOp_NotDestination, bsClear},
    };
    const TPoint corners[5] = {{6, 4}, {40, 9}, {36, 33}, {14, 38}, {3, 20}};
    const QPolygon polygon({QPoint(6, 4), QPoint(40, 9), QPoint(36, 33), QPoint(14, 38), QPoint(3, 20)});
    const TColor stripes[] = {clRed, clNavy, clWhite, clOlive};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage actual(48, 44, QImage::Format_RGB32);
        QImage expected(48, 44, QImage::Format_RGB32);
        for (QImage* image : {&actual, &expected}) {
            QPainter p(image);
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRect(0, i * 11, 48, 11), qcolor(stripes[i]));
        }
        {
            TCanvas canvas;
            canvas.SetTarget(&actual);
            canvas.Pen->Color = clAqua;
            canvas.Pen->Mode = c.mode;
            canvas.Brush->Color = clGreen;
            canvas.Brush->Style = c.brush;
            canvas.Polygon(corners, 4);
            canvas.Flush();
        }
        {
            QPainter p(&expected);
            if (c.brush == bsSolid) {
                p.setPen(Qt::NoPen);
                p.setBrush(qcolor(clGreen));
                p.drawPolygon(polygon);
            }
            p.setCompositionMode(c.op);
            p.setPen(QPen(qcolor(clAqua), 0));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(polygon);
        }
        EXPECT_EQ(firstDifference(actual, expected), "");
    }
}

} // namespace
