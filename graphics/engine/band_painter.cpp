#include "graphics/engine/band_painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A wider picture copies every stamp rather than keep a scratch band this large.
constexpr qsizetype kMaxScratchStride = qsizetype(1) << 16;
// Repetitions further apart than this are copied stamp by stamp.
constexpr std::int64_t kMaxShift = 256;
// The most stamps in one repetition, and the fewest repetitions worth looking at.
constexpr std::size_t kMaxPattern = 32;
constexpr std::size_t kMinRepeats = 4;
// Repeating stretches painted as one, and the widest tile their shifts may share.
constexpr std::size_t kMaxGroup = 4;
constexpr std::size_t kMaxLoose = 8;
constexpr std::int64_t kMaxTile = 1024;
// A stretch is filled only when it holds this many tiles; below that, copying is as quick.
constexpr std::int64_t kMinTiles = 4;

bool repeats(const TBandPainter::Piece& later, const TBandPainter::Piece& earlier, std::int64_t shift)
{
    return later.stamp == earlier.stamp && later.y == earlier.y && later.count == earlier.count
        && later.step == earlier.step && std::int64_t(later.x) - earlier.x == shift;
}

// Both round towards minus infinity and plus infinity; d is positive.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return -floorDiv(-n, d); }

// Column i of the n from out on becomes tile[i % period].
void overlay(std::uint32_t* out, std::int64_t n, const std::uint32_t* tile, std::int64_t period)
{
    for (std::int64_t x = 0; x < n; x += period) {
        const std::int64_t k = std::min(period, n - x);
        for (std::int64_t i = 0; i < k; ++i)
            out[x + i] = tile[i] ? tile[i] : out[x + i];
    }
}

// Like overlay for a tile that covers every column. The picture is far larger than the cache,
// so whole cache lines go straight to memory, without being read first; the head of the row up
// to the first whole line is written as usual.
void fill(std::uint32_t* out, std::int64_t n, const std::uint32_t* tile, std::int64_t period)
{
    constexpr std::int64_t kLine = 64 / sizeof(std::uint32_t);
#if defined(__SSE2__)
    const std::int64_t lines = std::lcm(period, kLine);
    const std::int64_t head = std::min(n, std::int64_t((64 - (reinterpret_cast<std::uintptr_t>(out) & 63)) & 63) / 4);
    constexpr std::int64_t kMaxFillPattern = 4096;
    if (lines <= kMaxFillPattern && n - head >= kLine) {
        for (std::int64_t i = 0; i < head; ++i)
            out[i] = tile[i % period];
        // The tile from where the whole lines start, repeated to a multiple of a line.
        alignas(64) std::uint32_t pattern[kMaxFillPattern];
        const std::int64_t phase = head % period, repeat = lines;
        for (std::int64_t i = 0, j = phase; i < repeat; ++i) {
            pattern[i] = tile[j];
            if (++j == period)
                j = 0;
        }
        std::uint32_t* o = out + head;
        const std::int64_t rest = n - head;
        std::int64_t i = 0, p = 0;
        for (; i + kLine <= rest; i += kLine) {
            auto* line = reinterpret_cast<__m128i*>(o + i);
            const auto* from = reinterpret_cast<const __m128i*>(pattern + p);
            _mm_stream_si128(line, _mm_load_si128(from));
            _mm_stream_si128(line + 1, _mm_load_si128(from + 1));
            _mm_stream_si128(line + 2, _mm_load_si128(from + 2));
            _mm_stream_si128(line + 3, _mm_load_si128(from + 3));
            p += kLine;
            if (p == repeat)
                p = 0;
        }
        for (; i < rest; ++i)
            o[i] = pattern[p++];
        _mm_sfence();
        return;
    }
#endif
    for (std::int64_t x = 0; x < n; x += period)
        std::memcpy(out + x, tile, std::size_t(std::min(period, n - x)) * sizeof(std::uint32_t));
}

} // namespace

void TBandPainter::SetSize(qsizetype stride, int width, int height, int band)
{
    stride_ = stride;
    width_ = width;
    height_ = height;
    filled_count_ = 0;
    const bool room = stride > 0 && stride <= kMaxScratchStride;
    // Should the new room fail, no band tries a repetition in the old one. Each try-out clears
    // what it reads, so the room starts unset.
    scratch_.Reset(room ? std::size_t(std::min(height, band)) * std::size_t(stride) : 0);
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

void TBandPainter::copy(const Piece* pieces, std::size_t from, std::size_t to) const
{
    for (std::size_t i = from; i < to; ++i)
        copy(pieces[i], bits_, 0);
}

void TBandPainter::Paint(std::uint32_t* bits, std::int32_t top, std::int32_t band, const Piece* pieces,
                         std::size_t count)
{
    if (top != top_ || bits != bits_)
        filled_count_ = 0;
    bits_ = bits;
    top_ = top;
    bottom_ = top + band;
    std::array<Stretch, kMaxGroup> group;
    for (std::size_t i = 0; i < count;) {
        if (scratch_.empty() || !stretch(pieces, count, i, group[0])) {
            copy(pieces[i], bits_, 0);
            ++i;
            continue;
        }
        // Later stretches join while the tile they share stays small and the stretch of
        // picture where all of them repeat does not shrink much.
        std::size_t n = 1;
        std::int64_t from = group[0].from(), to = group[0].to(), tile = group[0].shift;
        while (n < kMaxGroup) {
            // A few pieces may stand between stretches, as a map's last column does when the
            // columns do not pair up; the filled columns keep clear of them.
            std::int64_t f = from, t = to;
            std::size_t next = group[n - 1].end();
            bool found = false;
            for (std::size_t loose = 0; next < count && f < t; ++next, ++loose) {
                found = stretch(pieces, count, next, group[n]);
                if (found || loose == kMaxLoose)
                    break;
                const Piece& p = pieces[next];
                const std::int64_t l = p.x + p.stamp->left, r = p.x + p.stamp->right;
                if (l < t && r > f) {
                    if (l - f >= t - r)
                        t = l;
                    else
                        f = r;
                }
            }
            if (!found)
                break;
            const std::int64_t shared = std::lcm(tile, group[n].shift);
            f = std::max(f, group[n].from());
            t = std::min(t, group[n].to());
            if (shared > kMaxTile || t - f < kMinTiles * shared || 4 * (t - f) < 3 * (to - from))
                break;
            from = f;
            to = t;
            tile = shared;
            ++n;
        }
        if (to - from >= kMinTiles * tile)
            paint(pieces, group.data(), n, from, to, tile);
        else
            copy(pieces, i, group[n - 1].end());
        i = group[n - 1].end();
    }
}

// From at on, q pieces repeated m times, each repetition shift pixels right of the one before.
bool TBandPainter::stretch(const Piece* pieces, std::size_t count, std::size_t at, Stretch& s) const
{
    const Piece& first = pieces[at];
    const std::size_t most = std::min(kMaxPattern, (count - at) / kMinRepeats);
    for (std::size_t q = 1; q <= most; ++q) {
        const Piece& next = pieces[at + q];
        if (next.stamp != first.stamp || next.y != first.y || next.count != first.count || next.step != first.step)
            continue;
        const std::int64_t shift = std::int64_t(next.x) - first.x;
        if (shift <= 0 || shift > kMaxShift)
            continue;
        std::size_t end = at + q;
        while (end < count && repeats(pieces[end], pieces[end - q], shift))
            ++end;
        const std::size_t m = (end - at) / q;
        if (m < kMinRepeats)
            continue;
        s.at = at;
        s.q = q;
        s.m = m;
        s.shift = shift;
        s.left = first.x + first.stamp->left;
        s.right = first.x + first.stamp->right;
        for (std::size_t t = at + 1; t < at + q; ++t) {
            s.left = std::min<std::int64_t>(s.left, pieces[t].x + pieces[t].stamp->left);
            s.right = std::max<std::int64_t>(s.right, pieces[t].x + pieces[t].stamp->right);
        }
        return true;
    }
    return false;
}

// Columns from .. to - 1 are met by the same repetitions of every stretch at every multiple of
// tile further on, so they are copies of the columns from .. from + tile - 1 once everything is
// in. Those are tried out on a blank scratch band from the repetitions that reach them. The
// repetitions that reach outside from .. to are copied first, in drawing order, and the fill then
// overwrites what they drew inside it with what it shows there at the end. A column of the tile
// that nothing covers keeps what lay beneath.
void TBandPainter::paint(const Piece* pieces, const Stretch* group, std::size_t n, std::int64_t from,
                         std::int64_t to, std::int64_t tile)
{
    const int rows = std::min(bottom_, std::int32_t(height_)) - top_;
    std::array<std::int64_t, kMaxGroup> lo, hi;
    std::int64_t clearFrom = from, clearTo = from + tile;
    for (std::size_t g = 0; g < n; ++g) {
        const Stretch& s = group[g];
        lo[g] = ceilDiv(from - s.right + 1, s.shift);
        hi[g] = floorDiv(from + tile - 1 - s.left, s.shift);
        clearFrom = std::min(clearFrom, s.left + lo[g] * s.shift);
        clearTo = std::max(clearTo, s.right + hi[g] * s.shift);
    }
    // What an earlier try-out left in the scratch band is not these repetitions'.
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_;
        std::fill(row + clearFrom, row + clearTo, 0u);
    }
    for (std::size_t g = 0; g < n; ++g) {
        const Stretch& s = group[g];
        for (std::size_t t = s.at + std::size_t(lo[g]) * s.q; t < s.at + std::size_t(hi[g] + 1) * s.q; ++t)
            copy(pieces[t], scratch_.data(), -qsizetype(top_) * stride_);
    }
    bool whole = true;
    for (int r = 0; r < rows && whole; ++r) {
        const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + from;
        whole = std::find(row, row + tile, 0u) == row + tile;
    }

    for (std::size_t g = 0; g < n; ++g) {
        const Stretch& s = group[g];
        if (g > 0)
            copy(pieces, group[g - 1].end(), s.at);
        // Repetitions wholly inside from .. to are left to the fill.
        const std::int64_t inFirst = std::max<std::int64_t>(0, ceilDiv(from - s.left, s.shift));
        const std::int64_t inLast = std::min<std::int64_t>(std::int64_t(s.m) - 1, floorDiv(to - s.right, s.shift));
        if (inFirst > inLast) {
            copy(pieces, s.at, s.end());
            continue;
        }
        copy(pieces, s.at, s.at + std::size_t(inFirst) * s.q);
        copy(pieces, s.at + std::size_t(inLast + 1) * s.q, s.end());
    }

    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + from;
        std::uint32_t* out = bits_ + qsizetype(top_ + r) * stride_ + from;
        if (whole)
            fill(out, to - from, row, tile);
        else
            overlay(out, to - from, row, tile);
    }
    if (whole && filled_count_ < filled_.size())
        filled_[filled_count_++] = Span{std::int32_t(from), std::int32_t(to)};
}
