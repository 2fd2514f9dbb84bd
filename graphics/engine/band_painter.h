#pragma once

#include "graphics/engine/stamp.h"

#include <QImage>

#include <cstdint>

// Copies the stamps that meet one band of rows into a picture, one after another in drawing
// order, so that each pixel ends in the colour of the last stamp that sets it.
class TBandPainter {
public:
    // The picture's pixels a row.
    void SetStride(qsizetype stride) { stride_ = stride; }
    // Rows top .. bottom - 1 of the picture at bits; copies[order[0]] .. copies[order[count - 1]]
    // meet them and take their colours from inks.
    void Paint(std::uint32_t* bits, std::int32_t top, std::int32_t bottom, const TStampCopy* copies,
               const std::uint32_t* order, std::size_t count, const TInks* inks) const;

private:
    bool copyRuns(std::uint32_t* bits, std::int32_t top, const TStampCopy& run, const TInks* inks) const;
    void copy(std::uint32_t* bits, std::int32_t top, std::int32_t bottom, const TStampCopy& piece,
              const TInks* inks) const;

    qsizetype stride_ = 0;
};
