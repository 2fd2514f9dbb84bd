#pragma once

#include "graphics/huge_array.h"
#include "graphics/engine/stamp.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>

// Copies the stamps that meet one band of rows into a picture, in drawing order. Stretches of
// stamps that repeat at a fixed shift to the right, as a map's columns of like cells and the
// places set at regular steps over them do, are tried out once on a tile and continued row by
// row from it: each of their pixels has the same last writer as when every stamp is copied.
class TBandPainter {
public:
    // Like stamps, count of them, step rows apart, the first at (x, y); all meet the band.
    struct Piece {
        const TStamp* stamp;
        std::int32_t x, y, count, step;
    };

    // The size of the picture and the height of its bands, and the room they need, taken now.
    void SetSize(qsizetype stride, int width, int height, int band);
    // Rows top .. top + band - 1 of the picture at bits, cut to the picture; band is at most the
    // height given to SetSize.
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
    // Pieces at .. end() - 1: q of them repeated m times, shift pixels apart; the first
    // repetition covers columns left .. right - 1.
    struct Stretch {
        std::size_t at, q, m;
        std::int64_t shift, left, right;
        std::size_t end() const { return at + q * m; }
        // Columns where the repetitions that meet a column are the same as shift further on,
        // within those the repetitions cover from end to end.
        std::int64_t from() const { return std::max(right - shift, left); }
        std::int64_t to() const { return std::min(left + std::int64_t(m) * shift, right + std::int64_t(m - 1) * shift); }
    };

    void copy(const Piece& piece, std::uint32_t* into, qsizetype shift) const;
    void copy(const Piece* pieces, std::size_t from, std::size_t to) const;
    bool stretch(const Piece* pieces, std::size_t count, std::size_t at, Stretch& s) const;
    void paint(const Piece* pieces, const Stretch* group, std::size_t n, std::int64_t from, std::int64_t to,
               std::int64_t tile);

    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    std::int32_t top_ = 0, bottom_ = 0;
    // A band of rows as wide as the picture, where a repetition is tried out; empty for a
    // picture too wide for it.
    THugeArray<std::uint32_t> scratch_;
    std::array<Span, 16> filled_{};
    std::size_t filled_count_ = 0;
};
