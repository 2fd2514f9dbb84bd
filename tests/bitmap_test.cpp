/*
 * Checks that resizing a bitmap keeps its canvas object but wipes the picture to white, and that a
 * saved file is a complete BMP, first by its raw header fields, then by loading it with QImage.
 */
#include "graphics/bitmap.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // The resize wipes the red just read; columns now run from 0 to 24, so x = 25 lies outside and
    // reads clNone.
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
    // Red is the low byte: this is red 0x99, green 0x66, blue 0x33.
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
    // A BMP height is negative when its rows are stored top down, so the sign is dropped.
    EXPECT_EQ(std::abs(le32(22)), 30);

    const QImage back(ToQString(name), "BMP");
    ASSERT_EQ(back.size(), QSize(41, 30));
    EXPECT_EQ(RgbToColor(back.pixel(5, 5)), 0x00336699u);
    EXPECT_EQ(RgbToColor(back.pixel(40, 29)), clWhite);
}

} // namespace
