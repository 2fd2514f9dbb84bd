#include "graphics/canvas.h"
#include "test_support/first_difference.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// A column of polygons drawn at once, and the same polygons drawn one by one, must leave the
// picture plain QPainter draws for them, whatever part of the column is cut by an edge, drawn by
// QPainter or too long for the queue, and polygons after it too; the pen and the brush as the
// polygons one by one leave them; and the owner must hear of every pixel it changed.

namespace {

struct Column {
    const char* name;
    int width, height;
    std::vector<TPoint> corners;
    int copies, step;
    TPenMode mode = pmCopy;
    TPenStyle style = psSolid;
    TBrushStyle brush = bsSolid;
    // Every copy in the first copy's colours.
    bool oneColour = false;
};

// A hex of height 8 as the map lays it out, a tall square, and a shape of many corners.
const std::vector<TPoint> kHex = {{10, 6}, {14, 6}, {16, 10}, {14, 14}, {10, 14}, {8, 10}};
const std::vector<TPoint> kSquare = {{3, 2}, {9, 2}, {9, 12}, {3, 12}};

std::vector<TPoint> star()
{
    std::vector<TPoint> points;
    const int dx[] = {0, 3, 9, 4, 6, 0, -6, -4, -9, -3};
    const int dy[] = {0, 6, 7, 11, 18, 14, 18, 11, 7, 6};
    for (int k = 0; k < 40; ++k)
        points.push_back({20 + dx[k % 10] + k / 10, 3 + dy[k % 10]});
    return points;
}

TColor penOf(int k) { return TColor((k * 2654435761u) & 0xFFFFFF); }
TColor fillOf(int k) { return TColor((k * 40503u + 0x123456u) & 0xFFFFFF); }

// A picture under the column: fresh (every pixel zero, to read white) or striped.
QImage picture(const Column& c, bool fresh)
{
    QImage image(c.width, c.height, QImage::Format_RGB32);
    if (fresh) {
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
        return image;
    }
    QPainter p(&image);
    for (int y = 0; y < c.height; y += 3)
        p.fillRect(0, y, c.width, 3, ColorToQColor(TColor(0x10305 * (y % 7 + 1))));
    return image;
}

std::vector<TColor> colours(const Column& c, TColor (*of)(int))
{
    std::vector<TColor> out;
    for (int k = 0; k < c.copies; ++k)
        out.push_back(of(c.oneColour ? 0 : k));
    return out;
}

// The copies and the two polygons after them as plain QPainter draws them one by one: a pen
// that reads the picture draws the outline over the fill on its own, and a thin solid outline in
// a plain mode holds all its corners.
QImage plain(const Column& c, bool fresh)
{
    QImage image = picture(c, false);
    if (fresh)
        image.fill(Qt::white);
    QPainter p(&image);
    const auto one = [&](int k, TColor pen, TColor fill) {
        QPolygon polygon;
        for (const TPoint& corner : c.corners)
            polygon << QPoint(corner.x, corner.y + k * c.step);
        const QColor ink = c.mode == pmBlack ? QColor(Qt::black) : ColorToQColor(pen);
        const QPen outline = c.style == psClear ? QPen(Qt::NoPen) : QPen(ink, 0);
        const QBrush inside = c.brush == bsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(fill));
        if (c.mode == pmXor) {
            p.setPen(Qt::NoPen);
            p.setBrush(inside);
            p.drawPolygon(polygon);
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(polygon);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            return;
        }
        p.setPen(outline);
        p.setBrush(inside);
        p.drawPolygon(polygon);
        if (c.style != psClear)
            for (const QPoint& corner : polygon)
                if (image.rect().contains(corner))
                    image.setPixel(corner, ink.rgb());
    };
    const std::vector<TColor> pens = colours(c, penOf), fills = colours(c, fillOf);
    for (int k = 0; k < c.copies; ++k)
        one(k, pens[std::size_t(k)], fills[std::size_t(k)]);
    for (int k : {c.copies - 1, c.copies})
        one(k, clRed, clLime);
    return image;
}

struct Drawn {
    QImage image;
    TPen pen;
    TBrush brush;
    QRegion told;
};

Drawn draw(const Column& c, bool fresh, bool atOnce)
{
    Drawn out{picture(c, fresh), {}, {}, {}};
    TCanvas canvas;
    canvas.SetTarget(&out.image, fresh);
    canvas.OnChange = [&](const TRect& r) { out.told += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); };
    canvas.Pen->Mode = c.mode;
    canvas.Pen->Style = c.style;
    canvas.Brush->Style = c.brush;
    const std::vector<TColor> pens = colours(c, penOf), fills = colours(c, fillOf);
    const int last = int(c.corners.size()) - 1;
    if (atOnce) {
        canvas.PolygonColumn(c.corners.data(), last, c.copies, c.step, pens.data(), fills.data());
    } else {
        for (int k = 0; k < c.copies; ++k) {
            std::vector<TPoint> moved = c.corners;
            for (TPoint& p : moved)
                p.y += k * c.step;
            canvas.Pen->Color = pens[std::size_t(k)];
            canvas.Brush->Color = fills[std::size_t(k)];
            canvas.Polygon(moved.data(), last);
        }
    }
    out.pen = *canvas.Pen;
    out.brush = *canvas.Brush;
    // One more on the last copy and one straight below it, where the column's run would go on.
    for (int k : {c.copies - 1, c.copies}) {
        std::vector<TPoint> after = c.corners;
        for (TPoint& p : after)
            p.y += k * c.step;
        canvas.Pen->Color = clRed;
        canvas.Brush->Color = clLime;
        canvas.Polygon(after.data(), last);
    }
    canvas.Flush();
    return out;
}

// The pixels that differ between two pictures of one size.
QRegion changes(const QImage& before, const QImage& after)
{
    QRegion region;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

TEST(CanvasColumn, AColumnDrawnAtOnceOrOneByOneMatchesPlainQPainter)
{
    Column xorColumn{"a pen that reads the picture", 40, 200, kHex, 20, 8};
    xorColumn.mode = pmXor;
    Column black{"a black pen", 40, 200, kHex, 20, 8};
    black.mode = pmBlack;
    Column hollow{"no fill", 40, 200, kHex, 20, 8};
    hollow.brush = bsClear;
    Column bare{"no outline", 40, 200, kHex, 20, 8};
    bare.style = psClear;
    Column same{"one colour", 40, 300, kHex, 30, 8};
    same.oneColour = true;
    const Column cases[] = {
        {"hexes inside the picture", 40, 200, kHex, 20, 8},
        {"across the bottom edge and beyond it", 40, 100, kHex, 20, 8},
        {"from above the top edge", 40, 100, {{10, -30}, {14, -30}, {16, -26}, {14, -22}, {10, -22}, {8, -26}}, 20, 8},
        {"overlapping copies", 30, 120, kSquare, 25, 3},
        {"no step", 30, 40, kSquare, 5, 0},
        {"upwards", 30, 200, {{3, 180}, {9, 180}, {9, 190}, {3, 190}}, 12, -14},
        {"too long for the queue", 20, 4000, kSquare, 3000, 1},
        {"too many corners for stamps", 60, 200, star(), 8, 20},
        xorColumn,
        black,
        hollow,
        bare,
        same,
    };
    for (const Column& c : cases)
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fresh ? ", fresh picture" : ", striped picture"));
            const Drawn atOnce = draw(c, fresh, true);
            const Drawn oneByOne = draw(c, fresh, false);
            const QImage expected = plain(c, fresh);
            EXPECT_EQ(firstDifference(atOnce.image, expected), "");
            EXPECT_EQ(firstDifference(oneByOne.image, expected), "");
            EXPECT_EQ(atOnce.pen, oneByOne.pen);
            EXPECT_EQ(atOnce.brush, oneByOne.brush);

            if (!fresh) {
                EXPECT_TRUE((changes(picture(c, false), atOnce.image) - atOnce.told).isEmpty());
            }
        }
}

// Columns and polygons in turn, each column a batch of its copies' colours, whatever went
// before: a like column elsewhere, a like column ending where this one starts, a first copy
// outside the picture. Each is compared with plain QPainter drawing every copy in order.
TEST(CanvasColumn, ColumnsAfterLikeShapesElsewhereDrawAsPlainQPainter)
{
    struct Step {
        int dx, dy, copies, step;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a column whose first copy lies left of the picture, after a like column ending on its first row",
         {{0, 0, 3, 8}, {-40, 16, 3, 8}}},
        {"a column whose first copy lies right of the picture, after a like column ending on its first row",
         {{0, 0, 3, 8}, {60, 16, 4, 8}}},
        {"a column whose first copy lies above the picture, after a like column in another place",
         {{0, 0, 3, 8}, {12, -40, 8, 8}}},
        {"a column below a like one at another step", {{0, 0, 3, 8}, {0, 24, 3, 9}}},
        {"a column straight below a like one, then one to its right", {{0, 0, 3, 8}, {0, 24, 3, 8}, {12, 4, 6, 8}}},
        {"a single polygon, then a column from its place", {{0, 0, 1, 0}, {0, 0, 4, 8}}},
    };
    const int width = 60, height = 90;
    // Plain QPainter, with every corner of an outline drawn as the canvas draws it.
    auto plain = [](QPainter& p, const std::vector<TPoint>& corners, TColor pen, TColor fill) {
        QPolygon polygon;
        for (const TPoint& c : corners)
            polygon << QPoint(c.x, c.y);
        p.setPen(QPen(ColorToQColor(pen), 0));
        p.setBrush(ColorToQColor(fill));
        p.drawPolygon(polygon);
        for (const QPoint& corner : polygon)
            p.drawPoint(corner);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(width, height, QImage::Format_RGB32);
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
        TCanvas canvas;
        canvas.SetTarget(&image, true);
        QImage expected(width, height, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter reference(&expected);
        int k = 0;
        for (const Step& s : c.steps) {
            std::vector<TPoint> corners = kHex;
            for (TPoint& p : corners) {
                p.x += s.dx;
                p.y += s.dy;
            }
            std::vector<TColor> pens, fills;
            for (int i = 0; i < s.copies; ++i, ++k) {
                pens.push_back(penOf(k));
                fills.push_back(fillOf(k));
                std::vector<TPoint> copy = corners;
                for (TPoint& p : copy)
                    p.y += i * s.step;
                plain(reference, copy, pens.back(), fills.back());
            }
            canvas.PolygonColumn(corners.data(), int(corners.size()) - 1, s.copies, s.step, pens.data(), fills.data());
        }
        canvas.Flush();
        reference.end();
        EXPECT_EQ(firstDifference(image, expected), "");
    }
}

} // namespace
