#pragma once

#include "graphics/engine/stamp.h"
#include "graphics/huge_array.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>

// Copies the stamps that meet one band of rows into a picture, in drawing order. Stretches of
// copies that repeat in shape and colour at a fixed shift to the right, as a map's columns of
// like cells and the places set at regular steps over them do, are tried out once on a tile and
// continued row by row from it: each of their pixels has the same last writer as when every
// stamp is copied.
class TBandPainter {
public:
    // Column ranges that the last band's copies filled whole, in every row.
    struct Span {
        std::int32_t from, to;
    };

    // The size of the picture and the height of its bands, and the room they need, taken now.
    void SetSize(qsizetype stride, int width, int height, int band);
    // Rows top .. top + band - 1 of the picture at bits, cut to the picture; band is at most the
    // height given to SetSize. Every copy meets the band; their colours are in inks. A band may
    // come in several parts, each after the one before.
    void Paint(std::uint32_t* bits, std::int32_t top, std::int32_t band, const TStampCopy* copies, std::size_t count,
               const TInks* inks);
    // The spans of the last band; a few are forgotten when there are many. A new band starts with none.
    const Span* Filled() const { return filled_.data(); }
    std::size_t FilledCount() const { return filled_count_; }

private:
    // Copies at .. end() - 1: q of them repeated m times, shift pixels apart; the first
    // repetition covers columns left .. right - 1.
    struct Stretch {
        std::size_t at, q, m;
        std::int64_t shift, left, right;
        std::size_t end() const { return at + q * m; }
        // Columns where the repetitions that meet a column are the same as shift further on,
        // within those the repetitions cover from end to end.
        std::int64_t from() const { return std::max(right - shift, left); }
        std::int64_t to() const
        {
            return std::min(left + std::int64_t(m) * shift, right + std::int64_t(m - 1) * shift);
        }
    };
    // Stretches painted as one, the first n of stretches: their columns from .. to - 1 repeat
    // every tile pixels.
    struct Group {
        std::array<Stretch, 4> stretches;
        std::size_t n = 0;
        std::int64_t from = 0, to = 0, tile = 0;
    };

    void copy(const TStampCopy& piece, std::uint32_t* into, qsizetype shift) const;
    void copy(const TStampCopy* copies, std::size_t from, std::size_t to) const;
    bool stretch(const TStampCopy* copies, std::size_t count, std::size_t at, Stretch& s) const;
    bool join(const TStampCopy* copies, std::size_t count, Group& group) const;
    bool periodic(const TStampCopy* copies, const Group& group) const;
    void paint(const TStampCopy* copies, const Group& group);
    bool tryOut(const TStampCopy* copies, const Group& group, int rows);
    void copyOutside(const TStampCopy* copies, const Group& group) const;

    bool sameInks(const TStampCopy& a, const TStampCopy& b) const;

    // The colours of the copies being painted.
    const TInks* inks_ = nullptr;
    // The picture, its pixels a row and its size.
    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    // The rows of the band being painted, bottom excluded.
    std::int32_t top_ = 0, bottom_ = 0;
    // A band of rows as wide as the picture, where a repetition is tried out; empty for a
    // picture too wide for it.
    THugeArray<std::uint32_t> scratch_;
    // The band's filled spans, filled_count_ of them.
    std::array<Span, 16> filled_{};
    std::size_t filled_count_ = 0;
};
