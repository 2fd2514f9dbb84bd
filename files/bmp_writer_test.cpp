/*
 * Checks TBmpWriter byte by byte against Qt's own BMP encoder as the reference. An image goes
 * through the writer into a Recorder and through qt_bytes into a buffer, and the two results must
 * be equal. The Recorder also keeps the size of each accepted write, which shows how the file was
 * cut into pieces, and can refuse a write to drive the error path. The last test goes through
 * TBitmap and a real file instead.
 */
#include "files/bmp_writer.h"

#include "graphics/bitmap.h"
#include "test_support/same_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps every write it takes and the size of each; refuses from the write numbered refuse_at on.
class Recorder : public QIODevice {
public:
    explicit Recorder(int refuse_at = -1) : refuse_at_(refuse_at)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray bytes;
    std::vector<qint64> sizes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A refusal adds nothing to sizes, so the count stays at refuse_at_ and later writes are
        // refused as well. The default of -1 never equals a count.
        if (int(sizes.size()) == refuse_at_) {
            setErrorString("refused");
            return -1;
        }
        sizes.push_back(size);
        bytes.append(data, size);
        return size;
    }

private:
    int refuse_at_;
};

QByteArray qt_bytes(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    // EXPECT and not ASSERT: ASSERT returns without a value, and this function has to return
    // bytes.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return buffer.data();
}

// Every pixel different and every channel, alpha too, running through many values.
QImage pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    // qRgba keeps the low eight bits of each argument, so the sums may leave 0 to 255: at x = 7, y
    // = 0 green is 258 and becomes 2, alpha is -25 and becomes 231.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(17 * x + 3 * y + 1, 251 - 29 * y + x, 7 * (x * y) + 128, 255 - 40 * x));
    return image;
}

TEST(BmpWriter, WritesTheBytesOfQtsBmpWriterForEveryRowPaddingHeightAndFormat)
{
    struct Resolution {
        int x, y;
    };
    const Resolution resolutions[] = {{0, 0}, {3780, 3780}, {1234, 98765}};
    // Rows of three bytes a pixel are padded to a multiple of four, so widths 1 to 4 need 1, 2, 3
    // and 0 bytes of padding, and the wider ones repeat the cycle.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32})
        for (int width = 1; width <= 9; ++width)
            for (const int height : {1, 2, 3, 7})
                for (const Resolution r : resolutions) {
                    QImage image = pattern(width, height, format);
                    if (r.x) {
                        image.setDotsPerMeterX(r.x);
                        image.setDotsPerMeterY(r.y);
                    }
                    Recorder out;
                    ASSERT_TRUE(TBmpWriter(1 << 20).Write(image, &out));
                    EXPECT_TRUE(same_bytes(out.bytes, qt_bytes(image)))
                        << width << " x " << height << " format " << format << " dpm " << r.x;
                }
}

// Small pieces make pixels, padding and the headers meet the end of a piece at every offset.
TEST(BmpWriter, CutsTheFileIntoPiecesOfExactlyItsSizeWhereverTheyEnd)
{
    const QImage images[] = {pattern(5, 3, QImage::Format_RGB32), pattern(1, 1, QImage::Format_RGB32),
                             pattern(64, 9, QImage::Format_ARGB32)};
    for (const QImage& image : images) {
        const QByteArray want = qt_bytes(image);
        // The BMP headers take 54 bytes, so 53, 54 and 55 end a piece just before, at and just
        // after their end. 4096 exceeds the largest file here, 54 + 9 * 192 = 1782 bytes, which
        // then goes out in one write.
        for (const qsizetype piece : {1, 2, 3, 4, 5, 7, 13, 53, 54, 55, 64, 100, 4096}) {
            Recorder out;
            ASSERT_TRUE(TBmpWriter(piece).Write(image, &out));
            EXPECT_TRUE(same_bytes(out.bytes, want)) << image.width() << " wide, pieces of " << piece;
            ASSERT_FALSE(out.sizes.empty());
            for (std::size_t i = 0; i + 1 < out.sizes.size(); ++i)
                ASSERT_EQ(out.sizes[i], piece) << "write " << i << " of pieces of " << piece;
            EXPECT_GT(out.sizes.back(), 0);
            EXPECT_LE(out.sizes.back(), piece);
        }
    }
}

TEST(BmpWriter, StopsAtTheFirstRefusedWriteAndGivesTheDevicesReason)
{
    const QImage image = pattern(9, 7, QImage::Format_RGB32);
    for (const int refuse_at : {0, 1, 4}) {
        Recorder out(refuse_at);
        // The file has 54 + 7 * 28 = 250 bytes, so pieces of 16 need 16 writes and each refuse_at
        // falls before the last.
        TBmpWriter writer(16);
        EXPECT_FALSE(writer.Write(image, &out)) << refuse_at;
        EXPECT_EQ(out.sizes.size(), std::size_t(refuse_at));
        EXPECT_EQ(writer.ErrorString(), QString("refused"));
    }
}

TEST(BmpWriter, WritesOtherFormatsAsQtDoes)
{
    // Drawn with alpha first, which falls to 55 at x = 5, so that premultiplying really changes
    // the colours.
    QImage premultiplied = pattern(6, 4, QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage rgb888 = pattern(7, 3, QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
    for (const QImage& image : {premultiplied, rgb888}) {
        Recorder out;
        ASSERT_TRUE(TBmpWriter(1 << 20).Write(image, &out));
        EXPECT_TRUE(same_bytes(out.bytes, qt_bytes(image))) << image.format();
    }
}

// A big picture lives in memory of its own (huge pages), so its resolution and rows are checked
// through the bitmap that saves it.
TEST(BmpWriter, BitmapSavesTheBytesOfQtsBmpWriterForSmallAndBigPictures)
{
    QTemporaryDir dir;
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{1, 1}, Size{3, 5}, Size{1503, 1401}}) {
        TBitmap bmp;
        bmp.SetHeight(s.height);
        bmp.SetWidth(s.width);
        TCanvas* c = bmp.GetCanvas();
        c->Brush->Color = 0x00123456;
        // The added 1 keeps this rectangle from being empty at 1 x 1, where both divisions give 0.
        c->FillRect(TRect(0, 0, s.width / 2 + 1, s.height / 3 + 1));
        c->Brush->Color = 0x00FEDCBA;
        c->FillRect(TRect(s.width / 3, s.height / 2, s.width, s.height));
        const QString path = dir.filePath("mapa.bmp");
        bmp.SaveToFile(FromQString(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(same_bytes(f.readAll(), qt_bytes(bmp.Image()))) << s.width << " x " << s.height;
    }
}

} // namespace
