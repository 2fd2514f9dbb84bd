#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

// Writes a picture as a Windows bitmap file of 24 bits a pixel: the headers, then the rows bottom
// up in blue, green, red, each padded to four bytes, the bytes Qt's own BMP writer gives. Rows
// are converted straight into pieces of a fixed size, and every piece but the last goes to the
// device in one write of exactly that size.
class TBmpWriter {
public:
    explicit TBmpWriter(qsizetype piece);

    // The size of the file Write makes of a picture of that size.
    static qint64 FileSize(int width, int height);

    // False when the device refuses a write or the file would pass the format's 4 GiB; the rest
    // of the file is then not written.
    bool Write(const QImage& image, QIODevice* device);
    QString ErrorString() const { return error_; }

private:
    void put(const uchar* bytes, qsizetype size);
    void pack_row(const QRgb* row, int width);
    void flush();

    qsizetype piece_;
    uchar* buffer_ = nullptr;
    qsizetype used_ = 0;
    QIODevice* device_ = nullptr;
    bool failed_ = false;
    QString error_;
};
