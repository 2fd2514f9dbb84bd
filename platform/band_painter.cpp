#include "platform/band_painter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A wider picture copies every stamp rather than keep a scratch band this large.
constexpr qsizetype kMaxScratchStride = qsizetype(1) << 16;
// Repetitions further apart than this are copied stamp by stamp.
constexpr std::int32_t kMaxShift = 256;
// The row of repetitions copied at once, in pixels.
constexpr int kRepeatRow = 512;

bool repeats(const TBandPainter::Piece& later, const TBandPainter::Piece& earlier, std::int32_t shift)
{
    return later.stamp == earlier.stamp && later.y == earlier.y && later.count == earlier.count
        && later.step == earlier.step && std::int64_t(later.x) - earlier.x == shift;
}

} // namespace

void TBandPainter::SetSize(qsizetype stride, int width, int height)
{
    stride_ = stride;
    width_ = width;
    height_ = height;
    filled_count_ = 0;
    const bool room = stride > 0 && stride <= kMaxScratchStride;
    // Cleared first: should the new room fail, no band tries a repetition in the old one.
    scratch_ = {};
    scratch_.assign(room ? std::size_t(std::min(height, 16)) * std::size_t(stride) : 0, 0u);
    scratch_.shrink_to_fit();
}

void TBandPainter::copy(const Piece& piece, std::uint32_t* into, qsizetype shift) const
{
    const TStamp& s = *piece.stamp;
    const QRgb* pixels = s.pixels.data();
    for (int n = 0; n < piece.count; ++n) {
        const std::int32_t y = piece.y + n * piece.step;
        const std::int32_t r0 = std::max(top_ - y, s.top), r1 = std::min(bottom_ - y, s.bottom);
        const qsizetype at = qsizetype(y) * stride_ + piece.x + shift;
        const TStamp::Move* move = s.octets.data() + s.octet_row[std::size_t(r0 - s.top)];
        const TStamp::Move* end = s.octets.data() + s.octet_row[std::size_t(r1 - s.top)];
        for (; move != end; ++move)
            std::memcpy(into + (at + move->pos), pixels + move->offset, 8 * sizeof(QRgb));
        move = s.quads.data() + s.quad_row[std::size_t(r0 - s.top)];
        end = s.quads.data() + s.quad_row[std::size_t(r1 - s.top)];
        for (; move != end; ++move)
            std::memcpy(into + (at + move->pos), pixels + move->offset, 4 * sizeof(QRgb));
        move = s.singles.data() + s.single_row[std::size_t(r0 - s.top)];
        end = s.singles.data() + s.single_row[std::size_t(r1 - s.top)];
        for (; move != end; ++move)
            into[at + move->pos] = pixels[move->offset];
    }
}

void TBandPainter::Paint(std::uint32_t* bits, std::int32_t top, std::int32_t band, const Piece* pieces,
                         std::size_t count)
{
    if (top != top_ || bits != bits_)
        filled_count_ = 0;
    bits_ = bits;
    top_ = top;
    bottom_ = top + band;
    for (std::size_t i = 0; i < count;) {
        const std::size_t done = scratch_.empty() ? 0 : repeat(pieces, count, i);
        if (done > 0) {
            i += done;
        } else {
            copy(pieces[i], bits_, 0);
            ++i;
        }
    }
}

// Pieces from at on that repeat a pattern of q pieces every shift pixels, m times, cut the row
// into tiles of shift pixels from the pattern's leftmost pixel a on. Tile j is reached only by
// repetitions j - k + 1 .. j, where the pattern spans k tiles. So repetitions 0 .. k, tried out
// on a blank scratch band, give tile k as every later tile looks once its pieces are in; where
// they cover it whole, tiles k .. m - 1 are copies of it. Repetitions 0 .. k - 1 are copied
// before, for the tiles left of the copies, and m - k + 1 .. m - 1 after, for those right of
// them. Returns how many pieces it drew, or 0.
std::size_t TBandPainter::repeat(const Piece* pieces, std::size_t count, std::size_t at)
{
    for (std::size_t q = 1; q <= 2; ++q) {
        if (at + 2 * q > count)
            return 0;
        const std::int64_t shift = std::int64_t(pieces[at + q].x) - pieces[at].x;
        if (shift <= 0 || shift > kMaxShift)
            continue;
        std::size_t end = at + q;
        while (end < count && repeats(pieces[end], pieces[end - q], std::int32_t(shift)))
            ++end;
        const std::size_t m = (end - at) / q;
        if (m < 2)
            continue;
        std::int64_t a = pieces[at].x + pieces[at].stamp->left, reach = a;
        for (std::size_t t = at; t < at + q; ++t) {
            a = std::min<std::int64_t>(a, pieces[t].x + pieces[t].stamp->left);
            reach = std::max<std::int64_t>(reach, pieces[t].x + pieces[t].stamp->right);
        }
        const std::size_t k = std::size_t((reach - a + shift - 1) / shift);
        if (m < 2 * k + 4)
            continue;

        for (std::size_t t = at; t < at + k * q; ++t)
            copy(pieces[t], bits_, 0);
        // The try-out is cleared over repetitions 0 .. k and tile k, which lies further right
        // when the repetitions leave gaps; what an earlier try-out left there is not theirs.
        const int rows = std::min(bottom_, std::int32_t(height_)) - top_;
        const std::int64_t tile = a + std::int64_t(k) * shift;
        const std::int64_t to = std::max(tile + (reach - a), tile + shift);
        for (int r = 0; r < rows; ++r) {
            std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_;
            std::fill(row + a, row + to, 0u);
        }
        for (std::size_t t = at; t < at + (k + 1) * q; ++t)
            copy(pieces[t], scratch_.data(), -qsizetype(top_) * stride_);
        bool whole = true;
        for (int r = 0; r < rows && whole; ++r) {
            const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + tile;
            whole = std::find(row, row + shift, 0u) == row + shift;
        }
        if (whole) {
            const std::int64_t fillEnd = a + std::int64_t(m) * shift;
            const int period = int(shift) * (kRepeatRow / int(shift));
            std::array<std::uint32_t, kRepeatRow> pattern;
            for (int r = 0; r < rows; ++r) {
                const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + tile;
                for (int x = 0; x < period; x += int(shift))
                    std::memcpy(pattern.data() + x, row, std::size_t(shift) * sizeof(std::uint32_t));
                std::uint32_t* line = bits_ + qsizetype(top_ + r) * stride_;
                for (std::int64_t x = tile; x < fillEnd; x += period) {
                    const std::int64_t n = std::min<std::int64_t>(period, fillEnd - x);
                    std::memcpy(line + x, pattern.data(), std::size_t(n) * sizeof(std::uint32_t));
                }
            }
            if (filled_count_ < filled_.size())
                filled_[filled_count_++] = Span{std::int32_t(tile), std::int32_t(fillEnd)};
            for (std::size_t t = at + (m - k + 1) * q; t < at + m * q; ++t)
                copy(pieces[t], bits_, 0);
        } else {
            for (std::size_t t = at + k * q; t < at + m * q; ++t)
                copy(pieces[t], bits_, 0);
        }
        return m * q;
    }
    return 0;
}
