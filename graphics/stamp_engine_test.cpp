#include "graphics/canvas.h"
#include "graphics/engine/stamp.h"
#include "test_support/canvas_fast_path_fixture.h"
#include "test_support/first_difference.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

// Runs of like shapes, copies in new colours, columns and pictures taller than the engine lists
// at once, drawn through the canvas's stamp calls on a fresh and on a white picture; each
// picture must be what plain QPainter draws for the same polygons.

namespace {

enum class Call { Polygon, Column, Flush };

struct Step {
    Call call;
    int x = 0, y = 0;
    TColor pen = clBlack, fill = clAqua;
    bool hollow = false;
    // Of a column: its copies, step rows apart, those from change on filled with fill2.
    int copies = 1, step = 0, change = 1 << 30;
    TColor fill2 = clBlue;
};

// A hex of height 8 as a map lays it out.
const std::vector<TPoint> kHex = {{10, 6}, {14, 6}, {16, 10}, {14, 14}, {10, 14}, {8, 10}};

struct Case {
    const char* name;
    int width, height;
    std::function<std::vector<Step>()> steps;
    std::vector<TPoint> shape = kHex;
};

std::vector<TPoint> moved(const std::vector<TPoint>& shape, int dx, int dy)
{
    std::vector<TPoint> out = shape;
    for (TPoint& p : out) {
        p.x += dx;
        p.y += dy;
    }
    return out;
}

// Draws the case's steps on a picture, fresh (every pixel zero, to read white) or white, and
// gathers the same polygons for QPainter.
QImage draw(const Case& c, bool fresh, Scene& scene)
{
    QImage image(c.width, c.height, QImage::Format_RGB32);
    if (fresh)
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
    else
        image.fill(Qt::white);
    TCanvas canvas;
    canvas.SetTarget(&image, fresh);
    const int last = int(c.shape.size()) - 1;
    for (const Step& s : c.steps()) {
        canvas.Pen->Color = s.pen;
        canvas.Brush->Color = s.fill;
        canvas.Brush->Style = s.hollow ? bsClear : bsSolid;
        const std::vector<TPoint> at = moved(c.shape, s.x, s.y);
        switch (s.call) {
        case Call::Polygon: canvas.Polygon(at.data(), last); break;
        case Call::Column: {
            std::vector<TColor> pens(std::size_t(s.copies), s.pen), fills;
            for (int k = 0; k < s.copies; ++k)
                fills.push_back(k < s.change ? s.fill : s.fill2);
            canvas.PolygonColumn(at.data(), last, s.copies, s.step, pens.data(), fills.data());
            for (int k = 0; k < s.copies; ++k)
                scene.shapes.push_back({moved(at, 0, k * s.step), s.pen, fills[std::size_t(k)], s.hollow});
            continue;
        }
        case Call::Flush: canvas.Flush(); continue;
        }
        scene.shapes.push_back({at, s.pen, s.fill, s.hollow});
    }
    canvas.Flush();
    return image;
}

// A few shapes in many colours first, so that the inks the next copies find in the queue's
// room are not theirs.
void staleInks(std::vector<Step>& steps)
{
    for (int k = 0; k < 6; ++k)
        steps.push_back({Call::Polygon, 24, 8 * k, TColor(0x102030 * (k + 1)), TColor(0x0F0E0D * (k + 3))});
    steps.push_back({Call::Flush});
}

// A column of copies in black and fill, step rows apart, those from change on in the other fill.
Step columnOf(int x, int y, TColor fill, int copies, int step, int change = 1 << 30)
{
    Step column{Call::Column, x, y, clBlack, fill};
    column.copies = copies;
    column.step = step;
    column.change = change;
    return column;
}

// A run of three like shapes at step 8 from the top of the picture.
void run(std::vector<Step>& steps, TColor fill = clRed)
{
    steps.push_back({Call::Polygon, 0, 0, clBlack, fill});
    steps.push_back({Call::Polygon, 0, 8, clBlack, fill});
    steps.push_back({Call::Polygon, 0, 16, clBlack, fill});
}

// Rows of one to twenty pixels, so that a copy has single pixels, chunks and wide chunks.
const std::vector<TPoint> kDiamond = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};

// Taller than the bands the engine lists at once.
constexpr int kTall = 4100 * 32 + 64;

const Case kCases[] = {
    {"a hollow shape after a filled one of the same shape, and the other way round", 50, 60,
     [] {
         return std::vector<Step>{{Call::Polygon, 0, 0},
                                  {Call::Polygon, 20, 0, clBlack, clAqua, true},
                                  {Call::Polygon, 0, 30, clBlack, clAqua, true},
                                  {Call::Polygon, 20, 30}};
     }},
    {"a run going on in other colours", 50, 60,
     [] {
         std::vector<Step> s;
         staleInks(s);
         run(s);
         s.push_back({Call::Polygon, 0, 24, clBlack, clBlue});
         s.push_back({Call::Polygon, 0, 32, clBlack, clRed});
         return s;
     }},
    {"a column going on a run in other colours", 50, 80,
     [] {
         std::vector<Step> s;
         staleInks(s);
         run(s);
         s.push_back(columnOf(0, 24, clRed, 5, 8, 2));
         return s;
     }},
    {"a column at another step below a run", 50, 80,
     [] {
         std::vector<Step> s;
         run(s);
         s.push_back(columnOf(0, 24, clLime, 4, 10));
         return s;
     }},
    {"like shapes below a run after a gap", 50, 100,
     [] {
         std::vector<Step> s;
         run(s);
         s.push_back({Call::Polygon, 0, 29, clBlack, clRed});
         s.push_back({Call::Polygon, 0, 37, clBlack, clRed});
         s.push_back({Call::Polygon, 0, 50, clBlack, clBlue});
         s.push_back(columnOf(0, 63, clYellow, 3, 8));
         return s;
     }},
    {"a like column from above the picture below a run", 50, 100,
     [] {
         std::vector<Step> s;
         for (int k = 0; k < 3; ++k)
             s.push_back({Call::Polygon, 0, 40 + 8 * k, clBlack, clRed});
         s.push_back(columnOf(0, -30, clRed, 10, 8));
         return s;
     }},
    {"a run and a column down a picture taller than the bands listed at once", 48, kTall,
     [] {
         std::vector<Step> s{{Call::Polygon, 0, 2, clBlack, clRed}};
         for (int k = 1; k < 4100; ++k)
             s.push_back({Call::Polygon, 0, 2 + 32 * k, clBlack, clRed});
         // Its last copy in the band just past those listed at once with its first.
         s.push_back(columnOf(24, 3, clLime, 4097, 32, 2050));
         return s;
     }},
    {"two shapes about as far apart as the bands listed at once", 24, kTall,
     [] {
         std::vector<Step> s;
         for (int d = 4094 * 32; d <= 4098 * 32; d += 4) {
             s.push_back({Call::Polygon, 0, 0, clBlack, TColor(0x010203 * (d % 97 + 1))});
             s.push_back({Call::Polygon, 0, d, clBlack, TColor(0x030201 * (d % 89 + 1))});
             s.push_back({Call::Flush});
         }
         return s;
     }},
    {"a column whose copies overlap by most of their rows, in other colours from its sixth copy on", 40, 90,
     [] {
         return std::vector<Step>{columnOf(3, -5, clYellow, 24, 3, 5), {Call::Polygon, 12, 40, clRed, clGreen}};
     },
     kDiamond},
    {"a tall thin picture",
     2,
     2100000,
     [] {
         return std::vector<Step>{{Call::Polygon, 0, 1000000, clBlack, clRed}, {Call::Polygon, 0, 2099998}};
     },
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
};

TEST(StampEngine, RunsColumnsAndTallPicturesMatchPlainQPainterWithNarrowAndWideStores)
{
    const bool chosen = TStamp::Wide();
    for (const bool wide : {false, true}) {
        // A processor without wide stores has only the narrow copying to test.
        if (!TStamp::SetWide(wide)) {
            RecordProperty("wide_stores", "not on this processor");
            continue;
        }
        for (const Case& c : kCases)
            for (const bool fresh : {true, false}) {
                SCOPED_TRACE(::testing::Message() << c.name << (fresh ? ", fresh picture" : ", white picture")
                                                  << (wide ? ", wide stores" : ", narrow stores"));
                Scene scene;
                const QImage drawn = draw(c, fresh, scene);
                EXPECT_EQ(firstDifference(drawn, scene.paint(c.width, c.height)), "");
            }
    }
    TStamp::SetWide(chosen);
}

} // namespace
