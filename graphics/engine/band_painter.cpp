#include "graphics/engine/band_painter.h"

#include "graphics/check.h"
#include "graphics/division.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#include <immintrin.h>
// The address sanitizer takes a masked store for one of all sixteen pixels.
#define TESSARK_MASKED_STORES 1
#endif

namespace {

// A wider picture copies every stamp rather than keep a scratch band this large.
constexpr qsizetype kMaxScratchStride = qsizetype(1) << 16;
// Repetitions further apart than this are copied stamp by stamp.
constexpr std::int64_t kMaxShift = 256;
// The most copies in one repetition, and the fewest repetitions worth looking at.
constexpr std::size_t kMaxPattern = 32;
constexpr std::size_t kMinRepeats = 4;
// Copies that may stand between the stretches of one group, and the widest tile their shifts
// may share.
constexpr std::size_t kMaxLoose = 8;
constexpr std::int64_t kMaxTile = 1024;
// A group is filled only when it holds this many tiles; below that, copying is as quick.
constexpr std::int64_t kMinTiles = 4;

// Copies of one shape, whatever their colours.
bool sameShape(const TStampCopy& a, const TStampCopy& b)
{
    return a.stamp == b.stamp && a.y == b.y && a.count == b.count && a.step == b.step;
}

bool repeats(const TStampCopy& later, const TStampCopy& earlier, std::int64_t shift)
{
    return sameShape(later, earlier) && std::int64_t(later.x) - earlier.x == shift;
}

// The moves of one size that lie in rows r0 .. r1 - 1 of their stamp, in their inks.
template <int N>
void put(std::uint32_t* at, const std::vector<TStamp::Move>& moves, const std::vector<std::uint32_t>& rows,
         std::size_t r0, std::size_t r1, const QRgb* ink)
{
    const TStamp::Move* end = moves.data() + rows[r1];
    for (const TStamp::Move* move = moves.data() + rows[r0]; move != end; ++move) {
        std::uint32_t* out = at + move->pos;
        const QRgb colour = ink[move->ink];
        for (int i = 0; i < N; ++i)
            out[i] = colour;
    }
}

#if defined(TESSARK_MASKED_STORES)
// Every copy of the piece that meets rows top .. bottom - 1 of the picture at into, a chunk a
// store; one call for the whole run, since the call costs as much as a few stores.
__attribute__((target("avx512f,avx512vl"))) void copyMasked(const TStampCopy& piece, const TInks* inks,
                                                            std::uint32_t* into, qsizetype stride, std::int32_t top,
                                                            std::int32_t bottom)
{
    const TStamp& s = *piece.stamp;
    const TStamp::Chunk* chunks = s.chunks.data();
    const std::uint32_t* rows = s.chunk_row.data();
    for (int n = 0; n < piece.count; ++n) {
        const std::int32_t y = piece.y + n * piece.step;
        const std::int32_t r0 = std::max(top - y, s.top), r1 = std::min(bottom - y, s.bottom);
        TESSARK_CHECK(r0 < r1);
        std::uint32_t* at = into + (qsizetype(y) * stride + piece.x);
        const QRgb* ink = inks[piece.ink + std::uint32_t(n * piece.ink_step)].ink;
        const __m512i pen = _mm512_set1_epi32(int(ink[TStamp::kPen]));
        const __m512i brush = _mm512_set1_epi32(int(ink[TStamp::kBrush]));
        const __m256i pen8 = _mm256_set1_epi32(int(ink[TStamp::kPen]));
        const __m256i brush8 = _mm256_set1_epi32(int(ink[TStamp::kBrush]));
        const TStamp::Chunk* end = chunks + rows[r1 - s.top];
        for (const TStamp::Chunk* chunk = chunks + rows[r0 - s.top]; chunk != end; ++chunk) {
            // Half as wide a store where eight pixels hold the chunk.
            if (chunk->drawn >> 8 == 0)
                _mm256_mask_storeu_epi32(at + chunk->pos, __mmask8(chunk->drawn),
                                         _mm256_mask_blend_epi32(__mmask8(chunk->pen), brush8, pen8));
            else
                _mm512_mask_storeu_epi32(at + chunk->pos, __mmask16(chunk->drawn),
                                         _mm512_mask_blend_epi32(__mmask16(chunk->pen), brush, pen));
        }
    }
}

// Measured on this project's machine (AMD EPYC), a map of a million colours redrew in 64 ms
// with masked stores against 72 ms with moves, and in 52-79 ms against 85-90 ms once a chunk
// of up to eight pixels took a store half as wide.
const bool kMasked = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}();
#endif

// Column i of the n from out on becomes tile[i % period], where the tile is not zero.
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
    constexpr std::int64_t kMaxLine = 4096;
    if (lines <= kMaxLine && n - head >= kLine) {
        for (std::int64_t i = 0; i < head; ++i)
            out[i] = tile[i % period];
        // The tile from where the whole lines start, repeated to a multiple of a line.
        alignas(64) std::uint32_t pattern[kMaxLine];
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

void TBandPainter::copy(const TStampCopy& piece, std::uint32_t* into, qsizetype shift) const
{
#if defined(TESSARK_MASKED_STORES)
    if (kMasked && !piece.stamp->Masked()) {
        copyMasked(piece, inks_, into + shift, stride_, top_, bottom_);
        return;
    }
#endif
    const TStamp& s = *piece.stamp;
    for (int n = 0; n < piece.count; ++n) {
        const std::int32_t y = piece.y + n * piece.step;
        const std::int32_t r0 = std::max(top_ - y, s.top), r1 = std::min(bottom_ - y, s.bottom);
        TESSARK_CHECK(r0 < r1);
        const std::size_t from = std::size_t(r0 - s.top), to = std::size_t(r1 - s.top);
        std::uint32_t* at = into + (qsizetype(y) * stride_ + piece.x + shift);
        const QRgb* ink = inks_[piece.ink + std::uint32_t(n * piece.ink_step)].ink;
        if (s.Masked()) {
            s.PutMask(at, stride_, from, to, ink[TStamp::kPen]);
            continue;
        }
        put<8>(at, s.octets, s.octet_row, from, to, ink);
        put<4>(at, s.quads, s.quad_row, from, to, ink);
        put<1>(at, s.singles, s.single_row, from, to, ink);
    }
}

void TBandPainter::copy(const TStampCopy* copies, std::size_t from, std::size_t to) const
{
    for (std::size_t i = from; i < to; ++i)
        copy(copies[i], bits_, 0);
}

void TBandPainter::Paint(std::uint32_t* bits, std::int32_t top, std::int32_t band, const TStampCopy* copies,
                         std::size_t count, const TInks* inks)
{
    inks_ = inks;
    if (top != top_ || bits != bits_)
        filled_count_ = 0;
    bits_ = bits;
    top_ = top;
    bottom_ = top + band;
    Group group;
    for (std::size_t i = 0; i < count;) {
        Stretch& first = group.stretches[0];
        if (scratch_.empty() || !stretch(copies, count, i, first)) {
            copy(copies[i], bits_, 0);
            ++i;
            continue;
        }
        group.n = 1;
        group.from = first.from();
        group.to = first.to();
        group.tile = first.shift;
        while (group.n < group.stretches.size() && join(copies, count, group)) {}
        const std::size_t end = group.stretches[group.n - 1].end();
        if (group.to - group.from >= kMinTiles * group.tile && periodic(copies, group))
            paint(copies, group);
        else
            copy(copies, i, end);
        i = end;
    }
}

// From at on, q copies repeated m times, each repetition shift pixels right of the one before.
bool TBandPainter::stretch(const TStampCopy* copies, std::size_t count, std::size_t at, Stretch& s) const
{
    const TStampCopy& first = copies[at];
    const std::size_t most = std::min(kMaxPattern, (count - at) / kMinRepeats);
    for (std::size_t q = 1; q <= most; ++q) {
        const TStampCopy& next = copies[at + q];
        if (!sameShape(next, first))
            continue;
        const std::int64_t shift = std::int64_t(next.x) - first.x;
        if (shift <= 0 || shift > kMaxShift)
            continue;
        std::size_t end = at + q;
        while (end < count && repeats(copies[end], copies[end - q], shift))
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
            s.left = std::min<std::int64_t>(s.left, copies[t].x + copies[t].stamp->left);
            s.right = std::max<std::int64_t>(s.right, copies[t].x + copies[t].stamp->right);
        }
        return true;
    }
    return false;
}

bool TBandPainter::sameInks(const TStampCopy& a, const TStampCopy& b) const
{
    if (a.ink_step == 0 && b.ink_step == 0)
        return inks_[a.ink] == inks_[b.ink];
    for (int n = 0; n < a.count; ++n)
        if (!(inks_[a.ink + std::uint32_t(n * a.ink_step)] == inks_[b.ink + std::uint32_t(n * b.ink_step)]))
            return false;
    return true;
}

// Whether every repetition of the group's stretches has the colours of the one before, so that
// the tile's pixels repeat and not only its shapes.
bool TBandPainter::periodic(const TStampCopy* copies, const Group& group) const
{
    for (std::size_t g = 0; g < group.n; ++g) {
        const Stretch& s = group.stretches[g];
        for (std::size_t t = s.at + s.q; t < s.end(); ++t)
            if (!sameInks(copies[t], copies[t - s.q]))
                return false;
    }
    return true;
}

// The next stretch joins the group while the tile they share stays small and the columns
// where all of them repeat do not shrink much. A few copies may stand between stretches, as a
// map's last column does when the columns do not pair up; the filled columns keep clear of them.
bool TBandPainter::join(const TStampCopy* copies, std::size_t count, Group& group) const
{
    Stretch& next = group.stretches[group.n];
    std::int64_t f = group.from, t = group.to;
    bool found = false;
    for (std::size_t at = group.stretches[group.n - 1].end(), loose = 0; at < count && f < t; ++at, ++loose) {
        found = stretch(copies, count, at, next);
        if (found || loose == kMaxLoose)
            break;
        const TStampCopy& p = copies[at];
        const std::int64_t l = p.x + p.stamp->left, r = p.x + p.stamp->right;
        if (l < t && r > f) {
            if (l - f >= t - r)
                t = l;
            else
                f = r;
        }
    }
    if (!found)
        return false;
    const std::int64_t shared = std::lcm(group.tile, next.shift);
    f = std::max(f, next.from());
    t = std::min(t, next.to());
    if (shared > kMaxTile || t - f < kMinTiles * shared || 4 * (t - f) < 3 * (group.to - group.from))
        return false;
    group.from = f;
    group.to = t;
    group.tile = shared;
    ++group.n;
    return true;
}

// Columns from .. to - 1 are met by the same repetitions of every stretch at every multiple of
// tile further on, so they are copies of the columns from .. from + tile - 1 once everything is
// in. The repetitions that reach outside from .. to are copied first, in drawing order, and the
// fill then overwrites what they drew inside it with what it shows there at the end. A column
// of the tile that nothing covers keeps what lay beneath.
void TBandPainter::paint(const TStampCopy* copies, const Group& group)
{
    const int rows = std::min(bottom_, std::int32_t(height_)) - top_;
    const bool whole = tryOut(copies, group, rows);
    copyOutside(copies, group);
    const std::int64_t from = group.from, to = group.to;
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + from;
        std::uint32_t* out = bits_ + qsizetype(top_ + r) * stride_ + from;
        if (whole)
            fill(out, to - from, row, group.tile);
        else
            overlay(out, to - from, row, group.tile);
    }
    if (whole && filled_count_ < filled_.size())
        filled_[filled_count_++] = Span{std::int32_t(from), std::int32_t(to)};
}

// The tile's columns drawn on a blank scratch band from the repetitions that reach them;
// whether they cover it whole.
bool TBandPainter::tryOut(const TStampCopy* copies, const Group& group, int rows)
{
    const std::int64_t from = group.from, tile = group.tile;
    std::array<std::int64_t, 4> lo, hi;
    std::int64_t clearFrom = from, clearTo = from + tile;
    for (std::size_t g = 0; g < group.n; ++g) {
        const Stretch& s = group.stretches[g];
        lo[g] = CeilDiv<std::int64_t>(from - s.right + 1, s.shift);
        hi[g] = FloorDiv<std::int64_t>(from + tile - 1 - s.left, s.shift);
        TESSARK_CHECK(0 <= lo[g] && lo[g] <= hi[g] && hi[g] < std::int64_t(s.m));
        clearFrom = std::min(clearFrom, s.left + lo[g] * s.shift);
        clearTo = std::max(clearTo, s.right + hi[g] * s.shift);
    }
    // What an earlier try-out left in the scratch band is not these repetitions'.
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_;
        std::fill(row + clearFrom, row + clearTo, 0u);
    }
    for (std::size_t g = 0; g < group.n; ++g) {
        const Stretch& s = group.stretches[g];
        for (std::size_t t = s.at + std::size_t(lo[g]) * s.q; t < s.at + std::size_t(hi[g] + 1) * s.q; ++t)
            copy(copies[t], scratch_.data(), -qsizetype(top_) * stride_);
    }
    bool whole = true;
    for (int r = 0; r < rows && whole; ++r) {
        const std::uint32_t* row = scratch_.data() + qsizetype(r) * stride_ + from;
        whole = std::find(row, row + tile, 0u) == row + tile;
    }
    return whole;
}

// Every copy of the group's stretches but the repetitions wholly inside the filled columns,
// and the copies between the stretches, in drawing order.
void TBandPainter::copyOutside(const TStampCopy* copies, const Group& group) const
{
    for (std::size_t g = 0; g < group.n; ++g) {
        const Stretch& s = group.stretches[g];
        if (g > 0)
            copy(copies, group.stretches[g - 1].end(), s.at);
        const std::int64_t inFirst = std::max<std::int64_t>(0, CeilDiv<std::int64_t>(group.from - s.left, s.shift));
        const std::int64_t inLast
            = std::min<std::int64_t>(std::int64_t(s.m) - 1, FloorDiv<std::int64_t>(group.to - s.right, s.shift));
        if (inFirst > inLast) {
            copy(copies, s.at, s.end());
            continue;
        }
        copy(copies, s.at, s.at + std::size_t(inFirst) * s.q);
        copy(copies, s.at + std::size_t(inLast + 1) * s.q, s.end());
    }
}
