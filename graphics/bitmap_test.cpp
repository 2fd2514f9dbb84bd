#include "graphics/bitmap.h"

#include "base/eout_of_resources.h"
#include "memory/memory_reserve.h"
#include "test_support/address_space.h"
#include "test_support/page_seams.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

TEST(Bitmap, StartsEmptyAndIsWhiteAfterEveryResizeWithTheSameCanvas)
{
    TBitmap bmp;
    EXPECT_EQ(bmp.GetWidth(), 0);
    EXPECT_EQ(bmp.GetHeight(), 0);
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Color = clRed;
    c->FillRect(c->GetClipRect()); // nothing to draw on yet
    bmp.SetHeight(30);
    bmp.SetWidth(20);
    EXPECT_EQ(bmp.GetCanvas(), c);
    EXPECT_EQ(c->GetClipRect(), TRect(0, 0, 20, 30));
    c->FillRect(c->GetClipRect());
    EXPECT_EQ(c->GetPixel(19, 29), clRed);
    bmp.SetWidth(25);
    EXPECT_EQ(c->GetPixel(19, 29), clWhite);
    EXPECT_EQ(c->GetPixel(25, 0), clNone);
}

TEST(Bitmap, SavedFileIsAWindowsBitmapOfTheFullPicture)
{
    QTemporaryDir dir;
    TBitmap bmp;
    bmp.SetHeight(30);
    bmp.SetWidth(41);
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Color = 0x00336699;
    c->FillRect(TRect(0, 0, 10, 10));
    const String name = FromQString(dir.filePath("mapa.bmp"));
    bmp.SaveToFile(name);

    QFile f(ToQString(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(26);
    ASSERT_EQ(head.left(2), QByteArray("BM"));
    auto le32
        = [&](int at) { return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(head.constData() + at)); };
    EXPECT_EQ(le32(2), f.size());
    EXPECT_EQ(le32(18), 41);
    EXPECT_EQ(std::abs(le32(22)), 30);

    const QImage back(ToQString(name), "BMP");
    ASSERT_EQ(back.size(), QSize(41, 30));
    EXPECT_EQ(RgbToColor(back.pixel(5, 5)), 0x00336699u);
    EXPECT_EQ(RgbToColor(back.pixel(40, 29)), clWhite);
}

// A picture large enough for memory of its own, whose pages come in ahead on a few threads.
TEST(Bitmap, ABigPictureIsWhiteAndTakesDrawingWithoutThreadsOrPagesBroughtInAhead)
{
    struct Case {
        const char* name;
        bool refuse_threads, refuse_populating;
    };
    // Threads are started for the first big picture only, so going without comes first.
    const Case cases[]
        = {{"no thread to be had", true, false}, {"no page brought in ahead", false, true}, {"as usual", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const page_seam::Lift lift;
        page_seam::threads_left = c.refuse_threads ? 0 : -1;
        if (c.refuse_populating)
            page_seam::refuse_all_populating();
        TBitmap bmp;
        bmp.SetWidth(3001);
        bmp.SetHeight(2003);
        page_seam::threads_left = -1;
        TCanvas* canvas = bmp.GetCanvas();
        for (const TPoint p : {TPoint(0, 0), TPoint(3000, 0), TPoint(1500, 1001), TPoint(0, 2002), TPoint(3000, 2002)})
            EXPECT_EQ(canvas->GetPixel(p.x, p.y), clWhite) << p.x << ", " << p.y;
        canvas->Brush->Color = clRed;
        canvas->FillRect(TRect(2990, 1990, 3001, 2003));
        EXPECT_EQ(canvas->GetPixel(3000, 2002), clRed);
        EXPECT_EQ(canvas->GetPixel(2989, 2002), clWhite);
    }
}

// A picture refused for memory leaves a bitmap of 0 x 0 whose canvas draws nothing until the
// next resize gives it a picture again.
TEST(Bitmap, APictureRefusedForMemoryLeavesAnEmptyBitmapWhoseCanvasDrawsNothing)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory cannot live under an address space limit";
#endif
    TBitmap bmp;
    bmp.SetWidth(300);
    bmp.SetHeight(100);
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const rlimit limited{rlim_t(address_space()) + (rlim_t(16) << 20), before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    bool refused = false;
    try {
        bmp.SetHeight(30000);
    } catch (const EOutOfResources&) {
        refused = true;
    }
    ::setrlimit(RLIMIT_AS, &before);
    ASSERT_TRUE(refused);
    EXPECT_EQ(QSize(bmp.GetWidth(), bmp.GetHeight()), QSize(0, 0));
    // More polygons apart than the old picture's queue held, so that they would be copied out.
    TCanvas* c = bmp.GetCanvas();
    for (int k = 0; k < 2000; ++k) {
        const int x = 10 + k * 7 % 250, y = 10 + k * 13 % 60;
        const TPoint corners[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
        c->Polygon(corners, 3);
    }
    EXPECT_TRUE(bmp.Image().isNull());
    bmp.SetWidth(300);
    bmp.SetHeight(100);
    c->Brush->Color = clRed;
    const TPoint corners[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    c->Polygon(corners, 3);
    EXPECT_EQ(c->GetPixel(15, 15), clRed);
    EXPECT_EQ(c->GetPixel(25, 25), clWhite);
}

// A picture that fits into the address space but leaves less than the reserve's room beside it
// is refused; one that leaves that room is made.
TEST(Bitmap, APictureThatLeavesLessThanTheReservesRoomIsRefused)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory cannot live under an address space limit";
#endif
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const rlim_t now = rlim_t(address_space());
    ASSERT_GT(now, 0u);
    const rlimit limited{now + TMemoryReserve::kSize + (rlim_t(12) << 20), before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    TBitmap small, big;
    bool small_made = false, big_refused = false;
    try {
        // About 2 MB, then about 20 MB.
        small.SetWidth(800);
        small.SetHeight(600);
        small_made = true;
        big.SetWidth(2500);
        big.SetHeight(2000);
    } catch (const EOutOfResources&) {
        big_refused = small_made;
    }
    ::setrlimit(RLIMIT_AS, &before);
    EXPECT_TRUE(small_made);
    EXPECT_TRUE(big_refused);
    EXPECT_EQ(big.GetWidth() * big.GetHeight(), 0);
}

} // namespace
