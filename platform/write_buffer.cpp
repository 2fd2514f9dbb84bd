/*
 * Collects writes in a fixed buffer and passes them on in order. The destructor sends nothing, so
 * the owner calls Drain last.
 */
#include "platform/write_buffer.h"

#include <cstring>

TWriteBuffer::TWriteBuffer(QIODevice* target, qsizetype capacity) : target_(target), buffer_(capacity, '\0')
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TWriteBuffer::~TWriteBuffer() = default;

bool TWriteBuffer::Drain()
{
    // The target may take only part of a write, so the rest is offered again.
    for (qsizetype done = 0; done < used_;) {
        const qint64 n = target_->write(buffer_.constData() + done, used_ - done);
        if (n <= 0) {
            setErrorString(target_->errorString());
            return false;
        }
        done += qsizetype(n);
    }
    used_ = 0;
    return true;
}

qint64 TWriteBuffer::readData(char*, qint64) { return -1; }

qint64 TWriteBuffer::writeData(const char* data, qint64 size)
{
    // With capacity 10 and 8 bytes held, a write of 4 drains first, then lands at offset 0.
    if (used_ + size > buffer_.size() && !Drain())
        return -1;
    if (size > buffer_.size()) {
        const qint64 n = target_->write(data, size);
        if (n < 0)
            setErrorString(target_->errorString());
        return n;
    }
    std::memcpy(buffer_.data() + used_, data, std::size_t(size));
    used_ += qsizetype(size);
    return size;
}
