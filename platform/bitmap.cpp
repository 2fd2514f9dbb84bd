#include "platform/bitmap.h"

#include "platform/ein_out_error.h"
#include "platform/eout_of_resources.h"

#include <QImageWriter>
#include <QSaveFile>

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
        QImage image(width, height, QImage::Format_RGB32);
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
    QSaveFile file(ToQString(file_name));
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError("Soubor " + file_name + " nelze vytvorit: " + FromQString(file.errorString()));
    QImageWriter writer(&file, "BMP");
    if (!writer.write(image)) {
        file.cancelWriting();
        throw EInOutError("Do souboru " + file_name + " nelze zapsat: " + FromQString(writer.errorString()));
    }
    if (!file.commit())
        throw EInOutError("Do souboru " + file_name + " nelze zapsat: " + FromQString(file.errorString()));
}
