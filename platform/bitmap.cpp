#include "platform/bitmap.h"

#include "platform/ein_out_error.h"
#include "platform/eout_of_resources.h"
#include "platform/file_writer.h"
#include "platform/write_buffer.h"

#include <QImageWriter>
#include <cstdlib>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr qsizetype kWriteChunk = qsizetype(1) << 20;

// Drawing a cell touches a dozen rows a whole picture width apart, so in a big picture every
// row is a page of its own; huge pages spare the address translations. Null for small pictures
// or when memory is short; the caller then asks QImage.
QImage hugePageImage(int width, int height)
{
#ifdef __linux__
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    const std::size_t bytes = std::size_t(width) * 4 * std::size_t(height);
    if (bytes < 4 * kHuge || std::size_t(width) * 4 > std::size_t(std::numeric_limits<int>::max()))
        return QImage();
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* data = std::aligned_alloc(kHuge, rounded);
    if (!data)
        return QImage();
    madvise(data, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(data), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
                 [](void* p) { std::free(p); }, data);
    if (image.isNull())
        std::free(data);
    return image;
#else
    (void)width;
    (void)height;
    return QImage();
#endif
}

} // namespace

TBitmap::TBitmap() { canvas_.SetTarget(&image_); }

void TBitmap::SetWidth(int width) { resize(width, height_); }

void TBitmap::SetHeight(int height) { resize(width_, height); }

void TBitmap::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    canvas_.Flush();
    image_ = QImage();
    width_ = height_ = 0;
    if (width > 0 && height > 0) {
        QImage image = hugePageImage(width, height);
        if (image.isNull())
            image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            throw EOutOfResources("Obrazek " + IntToStr(width) + " x " + IntToStr(height)
                                  + " bodu se nevejde do pameti");
        image.fill(Qt::white);
        image_ = std::move(image);
    }
    width_ = width;
    height_ = height;
    if (canvas_.OnChange)
        canvas_.OnChange();
}

const QImage& TBitmap::Image()
{
    canvas_.Flush();
    return image_;
}

void TBitmap::SaveToFile(const String& file_name)
{
    const QImage& image = Image();
    if (image.isNull())
        throw EInOutError("Prazdny obrazek nelze ulozit do souboru " + file_name);
    TFileWriter file(file_name);
    {
        TWriteBuffer buffer(&file, kWriteChunk);
        QImageWriter writer(&buffer, "BMP");
        // A refused write is reported by the file, which knows the system's reason.
        if ((!writer.write(image) || !buffer.Drain()) && !file.Failed())
            throw EInOutError("Do souboru " + file_name + " nelze zapsat: " + FromQString(writer.errorString()));
    }
    file.Commit();
}
