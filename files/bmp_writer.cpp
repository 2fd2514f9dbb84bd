/*
 * Turns a QImage into a 24-bit BMP stream by way of one buffer of piece_ bytes. Write prepares the
 * picture and the header, then sends header, rows and padding through put and pack_row, which fill
 * the buffer from used_ on and call flush whenever it is full. The first refused write sets
 * failed_, and the loops stop on it. The buffer and device pointers are set only while Write runs,
 * so one object can do one Write at a time.
 */
#include "files/bmp_writer.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TESSARK_PIXEL_SHUFFLE 1
#endif

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
// What Qt writes for a picture that has no resolution of its own: 72 dots an inch.
constexpr int kDefaultDotsPerMeter = 2834;

// Four pixels become three words, so the loop stores whole words instead of single bytes.
void pack_pixels(const QRgb* p, qsizetype count, uchar* out)
{
    qsizetype x = 0;
    for (; x + 4 <= count; x += 4, p += 4, out += 12) {
        const quint32 a = p[0], b = p[1], c = p[2], d = p[3];
        // A QRgb is 0xAARRGGBB, so its low three bytes in little-endian order are blue, green,
        // red. With a = 0xFF112233 and b = 0xFF445566 the first word is 0x66112233, stored as 33
        // 22 11 66; the next word starts with 55 44.
        qToLittleEndian<quint32>((a & 0xFFFFFF) | (b << 24), out);
        qToLittleEndian<quint32>(((b >> 8) & 0xFFFF) | (c << 16), out + 4);
        qToLittleEndian<quint32>(((c >> 16) & 0xFF) | (d << 8), out + 8);
    }
    for (; x < count; ++x, ++p, out += 3) {
        out[0] = uchar(qBlue(*p));
        out[1] = uchar(qGreen(*p));
        out[2] = uchar(qRed(*p));
    }
}

#ifdef TESSARK_PIXEL_SHUFFLE
// One byte shuffle turns four pixels into their twelve bytes. Each store writes four bytes past
// them, so it runs only while four more pixels follow and overwrite those.
__attribute__((target("ssse3"))) void shuffle_pixels(const QRgb* p, qsizetype count, uchar* out)
{
    // Skips bytes 3, 7, 11 and 15, the alphas; each -1 yields a zero byte. For 10 pixels the loop
    // runs once and leaves 6 to pack_pixels.
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    qsizetype x = 0;
    for (; x + 8 <= count; x += 4, p += 4, out += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order));
    pack_pixels(p, count - x, out);
}
#endif

using PackPixels = void (*)(const QRgb*, qsizetype, uchar*);

PackPixels fastest_packing()
{
#ifdef TESSARK_PIXEL_SHUFFLE
    // pack_many is initialised before main, possibly before the runtime has filled in the CPU
    // data, so that is done here.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3"))
        return shuffle_pixels;
#endif
    return pack_pixels;
}

const PackPixels pack_many = fastest_packing();

} // namespace

// At least one byte, or put would copy nothing and loop forever.
TBmpWriter::TBmpWriter(qsizetype piece) : piece_(std::max<qsizetype>(piece, 1)) {}

qint64 TBmpWriter::FileSize(int width, int height)
{
    // Rounds a row up to whole 32-bit words: 5 pixels are 120 bits, which makes 4 words or 16
    // bytes, so a 5 by 2 picture takes 54 + 32 = 86 bytes.
    return kFileHeader + kInfoHeader + (qint64(width) * 24 + 31) / 32 * 4 * height;
}

bool TBmpWriter::Write(const QImage& picture, QIODevice* device)
{
    QImage converted;
    const QImage* image = &picture;
    // The packers read 32-bit pixels only. Alpha is dropped there, not blended with a background.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        converted = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image = &converted;
    }
    const int width = image->width(), height = image->height();
    const qint64 row_bytes = (qint64(width) * 24 + 31) / 32 * 4;
    const qint64 pixel_bytes = row_bytes * height;
    // The header holds the file size in 32 bits. Checked before the first write, so the device is
    // still untouched on this return.
    if (kFileHeader + kInfoHeader + pixel_bytes > std::numeric_limits<quint32>::max()) {
        error_ = QStringLiteral("obrazek je pro soubor BMP prilis velky");
        return false;
    }

    std::unique_ptr<uchar[]> buffer(new uchar[std::size_t(piece_)]);
    buffer_ = buffer.get();
    used_ = 0;
    device_ = device;
    failed_ = false;
    error_.clear();

    uchar header[kFileHeader + kInfoHeader] = {'B', 'M'};
    // The type of the value decides how many bytes are written, so the casts below are part of the
    // layout.
    auto at = [&](int offset, auto value) { qToLittleEndian(value, header + offset); };
    at(2, quint32(kFileHeader + kInfoHeader + pixel_bytes));
    at(10, quint32(kFileHeader + kInfoHeader));
    at(14, qint32(kInfoHeader));
    at(18, qint32(width));
    at(22, qint32(height));
    at(26, qint16(1));
    at(28, qint16(24));
    at(34, qint32(pixel_bytes));
    at(38, qint32(image->dotsPerMeterX() ? image->dotsPerMeterX() : kDefaultDotsPerMeter));
    at(42, qint32(image->dotsPerMeterY() ? image->dotsPerMeterY() : kDefaultDotsPerMeter));
    put(header, sizeof header);

    static constexpr uchar kPadding[3] = {};
    const qsizetype padding = qsizetype(row_bytes - qint64(width) * 3);
    for (int y = height - 1; y >= 0 && !failed_; --y) {
        pack_row(reinterpret_cast<const QRgb*>(image->constScanLine(y)), width);
        put(kPadding, padding);
    }
    if (!failed_)
        flush();
    // The buffer is freed on return, so the pointer must not outlive it.
    buffer_ = nullptr;
    device_ = nullptr;
    return !failed_;
}

void TBmpWriter::put(const uchar* bytes, qsizetype size)
{
    while (size > 0 && !failed_) {
        const qsizetype n = std::min(size, piece_ - used_);
        std::memcpy(buffer_ + used_, bytes, std::size_t(n));
        used_ += n;
        bytes += n;
        size -= n;
        // Flushing as soon as the buffer is full leaves room for at least one byte at the next
        // call.
        if (used_ == piece_)
            flush();
    }
}

void TBmpWriter::pack_row(const QRgb* row, int width)
{
    for (qsizetype x = 0; x < width && !failed_;) {
        // Only whole pixels that fit. With a piece of 10 and a row of 5, three pixels take 9
        // bytes, the fourth is split 1 and 2 across the pieces, and the fifth follows it.
        const qsizetype n = std::min<qsizetype>(width - x, (piece_ - used_) / 3);
        pack_many(row + x, n, buffer_ + used_);
        used_ += 3 * n;
        x += n;
        if (x < width && piece_ - used_ < 3) {
            // The pixel that meets the end of a piece goes on in the next one.
            uchar pixel[3];
            pack_pixels(row + x, 1, pixel);
            put(pixel, 3);
            ++x;
        } else if (used_ == piece_) {
            flush();
        }
    }
}

void TBmpWriter::flush()
{
    // A short write counts as a failure too; an empty buffer is not sent.
    if (used_ > 0 && device_->write(reinterpret_cast<const char*>(buffer_), used_) != used_) {
        failed_ = true;
        error_ = device_->errorString();
    }
    used_ = 0;
}
