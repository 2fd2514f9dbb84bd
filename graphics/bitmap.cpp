#include "graphics/bitmap.h"

#include "base/ein_out_error.h"
#include "base/eout_of_resources.h"
#include "files/bmp_writer.h"
#include "files/file_writer.h"
#include "memory/huge_pages.h"
#include "memory/memory_reserve.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr qsizetype kWriteChunk = qsizetype(1) << 20;

// A big picture in memory of its own, brought in at once, since drawing writes every pixel of it
// and in an order that would fault its pages in one by one. The pixels start zero. Null for
// small pictures or when memory is short; the caller then asks QImage.
QImage hugePageImage(int width, int height)
{
    const std::size_t bytes = std::size_t(width) * 4 * std::size_t(height);
    if (bytes < 4 * kHugePage || std::size_t(width) * 4 > std::size_t(std::numeric_limits<int>::max()))
        return QImage();
    struct Mapping {
        void* data;
        std::size_t bytes;
    };
    auto* mapping = new Mapping{nullptr, (bytes + kHugePage - 1) / kHugePage * kHugePage};
    mapping->data = MapHugePages(mapping->bytes);
    if (!mapping->data) {
        delete mapping;
        return QImage();
    }
    PrefaultPages(mapping->data, mapping->bytes);
    auto release = [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        UnmapHugePages(m->data, m->bytes);
        delete m;
    };
    QImage image(static_cast<uchar*>(mapping->data), width, height, qsizetype(width) * 4, QImage::Format_RGB32, release,
                 mapping);
    if (image.isNull())
        release(mapping);
    return image;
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
    // What was shown of the old picture must go as well.
    const TRect shown(0, 0, std::max(width, width_), std::max(height, height_));
    image_ = QImage();
    width_ = height_ = 0;
    // Until the new picture is in, the canvas has none: should it not come, nothing is drawn
    // into a picture that is gone.
    canvas_.SetTarget(&image_);
    bool zeroed = false;
    if (width > 0 && height > 0) {
        QImage image = hugePageImage(width, height);
        zeroed = !image.isNull();
        if (!zeroed)
            image = QImage(width, height, QImage::Format_RGB32);
        // A picture that only just fits would leave the windows nothing to paint with.
        if (image.isNull() || !TMemoryReserve::RoomLeft())
            throw EOutOfResources("Obrazek " + IntToStr(width) + " x " + IntToStr(height)
                                  + " bodu se nevejde do pameti");
        if (!zeroed)
            image.fill(Qt::white);
        image_ = std::move(image);
    }
    // The cells cover most of a big map's picture, so white goes only where nothing is drawn.
    // Without room to draw on it the picture goes too, so that the size still tells the truth.
    try {
        canvas_.SetTarget(&image_, zeroed);
    } catch (...) {
        image_ = QImage();
        throw;
    }
    width_ = width;
    height_ = height;
    if (canvas_.OnChange)
        canvas_.OnChange(shown);
}

const QImage& TBitmap::Image()
{
    canvas_.Flush();
    return image_;
}

void TBitmap::SaveToFile(const String& file_name, const TFileSystem& system)
{
    const QImage& image = Image();
    if (image.isNull())
        throw EInOutError("Prazdny obrazek nelze ulozit do souboru " + file_name);
    TFileWriter file(file_name, system);
    const qint64 size = TBmpWriter::FileSize(image.width(), image.height());
    if (size <= std::numeric_limits<quint32>::max())
        file.Reserve(size);
    TBmpWriter writer(kWriteChunk);
    // A refused write is reported by the file, which knows the system's reason.
    if (!writer.Write(image, &file) && !file.Failed())
        throw EInOutError("Do souboru " + file_name + " nelze zapsat: " + FromQString(writer.ErrorString()));
    file.Commit();
}
