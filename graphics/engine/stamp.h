#pragma once

#include "base/point.h"
#include "graphics/engine/stamp_runs.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <bit>
#include <cstdint>
#include <vector>

// Which pixels QPainter sets for one polygon, and whether each takes the pen's colour or the
// brush's, as runs of a row relative to its first corner. They depend only on the corners
// relative to each other and on whether the outline and the fill show: the corners are whole
// pixels, nothing is antialiased and, with opaque colours in copy mode, neither the colours nor
// what lay underneath matter. So one stamp serves every later polygon of that shape, at any
// offset within a picture and in any colours.
class TStamp {
public:
    // The colour a pixel of a move takes, an index into a copy's inks.
    enum Ink : std::int32_t { kPen = 0, kBrush = 1 };

    // Four drawn pixels of a row, relative to the first corner: in the picture's memory (pos)
    // and as a column and row, and which of them take the pen (bit i for pixel i). A row's run
    // of four or more drawn pixels, whatever their inks, is chunks side by side, the last moved
    // left to end with the run; a shorter run is single pixels. A row of a small cell is then a
    // store or two, not a store for each run of one ink. A stamp recorded wide has a run of
    // eight or more as wide chunks of eight pixels instead.
    struct Chunk {
        qsizetype pos;
        std::int32_t dx, dy;
        std::uint8_t pen;
    };
    // A pixel of a run shorter than a chunk.
    struct Pixel {
        qsizetype pos;
        std::int32_t dx, dy, ink;
    };

    std::vector<Chunk> chunks, wide;
    std::vector<Pixel> pixels;
    // A text's pixels, all in the pen's ink, as bits instead of moves: a text's runs are a pixel
    // or two, and a move each would cost far more than the pixel. Row r holds mask_words words
    // from mask[(r - top) * mask_words] on; bit i of word k is column left + 64 * k + i.
    std::vector<std::uint64_t> mask;
    std::int32_t mask_words = 0;
    // chunk_row[r - top] is the first chunk of row r, chunk_row[bottom - top] the end; likewise
    // wide_row and pixel_row.
    std::vector<std::uint32_t> chunk_row, wide_row, pixel_row;
    // The picture's pixels a row that pos is of.
    qsizetype pitch = 0;
    // The box of every pixel drawn, right and bottom excluded.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The box of the corners, right and bottom excluded: the part a drawing tells its owner of.
    std::int32_t corner_left = 0, corner_top = 0, corner_right = 0, corner_bottom = 0;

    // Room around a shape, so that nothing QPainter draws for it is cut off.
    static constexpr int kMargin = 2;

    // The pixels a chunk and a wide chunk hold.
    static constexpr int kChunk = 4;
    static constexpr int kWide = 8;

    bool Empty() const { return chunks.empty() && wide.empty() && pixels.empty() && mask.empty(); }
    // Whether stamps are recorded with wide chunks, copied with the processor's wider stores;
    // on when it has them. Stamps recorded before a change keep theirs. False when wide is asked
    // of a processor without them.
    static bool Wide();
    static bool SetWide(bool wide);
    bool Masked() const { return !mask.empty(); }
    // Draws the polygon with QPainter once, with its outline and its fill where they show; min
    // and max are the box of its corners. With a window (the picture), what QPainter draws of it
    // inside that window.
    static TStamp Record(bool pen, bool brush, const TPoint* points, int count, std::int64_t minX, std::int64_t minY,
                         std::int64_t maxX, std::int64_t maxY, const QRect* window = nullptr);
    // The opaque pixels of an image as a mask, pixel (0, 0) lying (ox, oy) from the first corner.
    static TStamp MaskOf(const QImage& image, std::int32_t ox, std::int32_t oy);
    // The part of a masked stamp inside left .. right - 1, top .. bottom - 1 from its first corner.
    TStamp CutMask(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;
    // Rows r0 .. r1 - 1 of a masked stamp, counted from its top, in that colour; at is its
    // first corner in a picture of stride pixels a row.
    void PutMask(std::uint32_t* at, qsizetype stride, std::size_t r0, std::size_t r1, QRgb colour) const
    {
        for (std::size_t r = r0; r < r1; ++r) {
            std::uint32_t* row = at + (qsizetype(top) + qsizetype(r)) * stride + left;
            const std::uint64_t* words = mask.data() + r * std::size_t(mask_words);
            for (std::int32_t k = 0; k < mask_words; ++k)
                for (std::uint64_t bits = words[k]; bits != 0; bits &= bits - 1)
                    row[64 * k + std::countr_zero(bits)] = colour;
        }
    }
    // Where each move lies in a picture of that many pixels a row.
    void SetStride(qsizetype stride);
    // The runs of that step, when they pay and were prepared since the last SetStride.
    const TStampRuns* RunsOf(std::int32_t step) const
    {
        for (const TStampRuns& r : runs_)
            if (r.step == step)
                return r.Usable() ? &r : nullptr;
        return nullptr;
    }
    // Builds the runs of that step for bands of that many rows, unless they are built or the
    // room for them is taken by other steps; a failure leaves the copies their general way. Only
    // while no other thread copies the stamp.
    void PrepareRuns(std::int32_t step, int rows) const;

private:
    void addRow(const QRgb* row, std::int32_t from, std::int32_t to, std::int32_t ox, std::int32_t dy);
    void indexRows();

    // A stamp is copied in runs of one step or two, such as a map's columns of cells.
    mutable TStampRuns runs_[2];
};

// The colours of one copy of a stamp, by the ink of each move. An ink the stamp does not use
// is zero, so that copies which look alike compare equal.
struct TInks {
    QRgb ink[2];

    friend bool operator==(const TInks& a, const TInks& b) { return a.ink[0] == b.ink[0] && a.ink[1] == b.ink[1]; }
};

// A stamp waiting to be copied: count copies, each step rows below the one before, the first
// with its first corner at (x, y), copy n in the colours inks[ink + n * ink_step] of a table of
// inks kept beside the copies; ink_step is 0 while all of them look alike.
struct TStampCopy {
    const TStamp* stamp;
    std::int32_t x, y, count, step;
    std::uint32_t ink;
    std::int32_t ink_step;
};
