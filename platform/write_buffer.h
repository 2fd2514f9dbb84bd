#pragma once

#include <QByteArray>
#include <QIODevice>

// Gathers the many small writes of an image writer (one per picture row) into few large ones on
// the device below, which then costs about what one plain write of the same bytes costs.
class TWriteBuffer : public QIODevice {
public:
    TWriteBuffer(QIODevice* target, qsizetype capacity);
    ~TWriteBuffer() override;

    // Hands everything gathered to the device below; false when it refuses.
    bool Drain();

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice* target_;
    QByteArray buffer_;
    qsizetype used_ = 0;
};
