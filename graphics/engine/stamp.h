#pragma once

#include "graphics/brush.h"
#include "graphics/pen.h"
#include "graphics/point.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

// The pixels QPainter sets for one polygon with one pen and brush, as runs of a row relative to
// its first corner. They depend only on the corners relative to each other, the pen and the
// brush: the corners are whole pixels, nothing is antialiased and, with an opaque colour in copy
// mode, nothing depends on what lay underneath. So they serve every later polygon of that shape
// and those colours at any offset within a picture.
class TStamp {
public:
    // A move of eight pixels, four or one, relative to the first corner: in the picture's memory
    // (pos) and as a column and row, and where its colours are kept. A run of eight or more is
    // moves of eight, the last overlapping the one before; one of four to seven is two moves of
    // four; a shorter one is single pixels. Moves of one size copy without a branch on the
    // length, which a map's rows of five, seven and nine pixels would otherwise mispredict.
    struct Move {
        qsizetype pos;
        std::int32_t dx, dy, offset;
    };

    std::vector<Move> octets, quads, singles;
    // quad_row[r - top] is the first quad of row r, quad_row[bottom - top] the end; likewise
    // octet_row and single_row.
    std::vector<std::uint32_t> octet_row, quad_row, single_row;
    std::vector<QRgb> pixels;
    // The box of every pixel drawn, right and bottom excluded.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;

    // Room around a shape, so that nothing QPainter draws for it is cut off.
    static constexpr int kMargin = 2;

    bool Empty() const { return octets.empty() && quads.empty() && singles.empty(); }
    // Draws the polygon with QPainter once; min and max are the box of its corners. With a
    // window (the picture), what QPainter draws of it inside that window.
    static TStamp Record(const TPen& pen, const TBrush& brush, const TPoint* points, int count, std::int64_t minX,
                         std::int64_t minY, std::int64_t maxX, std::int64_t maxY, const QRect* window = nullptr);
    // Where each move lies in a picture of that many pixels a row.
    void SetStride(qsizetype stride);
};
