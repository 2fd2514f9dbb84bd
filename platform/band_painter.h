#pragma once

#include "platform/stamp.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

// Copies the stamps that meet one band of rows into a picture, in drawing order. A stretch of
// stamps that repeats at a fixed shift to the right, as a map's columns of like cells do, is
// copied a few times and then continued row by row from one repetition: each of its pixels has
// the same last writer as when every stamp is copied.
class TBandPainter {
public:
    // Like stamps, count of them, step rows apart, the first at (x, y); all meet the band.
    struct Piece {
        const TStamp* stamp;
        std::int32_t x, y, count, step;
    };

    // The size of the picture, and the room its bands need, taken now.
    void SetSize(qsizetype stride, int width, int height);
    // Rows top .. top + band - 1 of the picture at bits, cut to the picture; band is at most 16.
    // A band may come in several parts, each after the one before.
    void Paint(std::uint32_t* bits, std::int32_t top, std::int32_t band, const Piece* pieces, std::size_t count);
    // Column ranges that the last band's copies filled whole, in every row; a few are forgotten
    // when there are many. A new band starts with none.
    struct Span {
        std::int32_t from, to;
    };
    const Span* Filled() const { return filled_.data(); }
    std::size_t FilledCount() const { return filled_count_; }

private:
    void copy(const Piece& piece, std::uint32_t* into, qsizetype shift) const;
    std::size_t repeat(const Piece* pieces, std::size_t count, std::size_t at);

    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    std::int32_t top_ = 0, bottom_ = 0;
    // A band of rows as wide as the picture, where a repetition is tried out; empty for a
    // picture too wide for it.
    std::vector<std::uint32_t> scratch_;
    std::array<Span, 16> filled_{};
    std::size_t filled_count_ = 0;
};
