#include "graphics/engine/band_painter.h"

#include "base/check.h"
#include "base/division.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TESSARK_WIDE_STORES 1
#endif

namespace {

// The lanes of n pixels whose bits are set in the index.
template <int n>
struct LaneMasks {
    alignas(4 * n) std::uint32_t lanes[1 << n][n];
    constexpr LaneMasks() : lanes()
    {
        for (int bits = 0; bits < 1 << n; ++bits)
            for (int i = 0; i < n; ++i)
                lanes[bits][i] = bits >> i & 1 ? ~0u : 0u;
    }
};
constexpr LaneMasks<TStamp::kChunk> kMasks;
constexpr LaneMasks<TStamp::kWide> kWideMasks;

// Wide moves, eight pixels from pos with pen bits, in their inks; there are some only where the
// processor has the stores for them.
#if defined(TESSARK_WIDE_STORES)
template <class Move>
[[gnu::target("avx2")]] void putWide(std::uint32_t* at, const Move* from, const Move* to, const QRgb* ink)
{
    const __m256i brush = _mm256_set1_epi32(int(ink[TStamp::kBrush]));
    const __m256i change = _mm256_xor_si256(brush, _mm256_set1_epi32(int(ink[TStamp::kPen])));
    for (; from != to; ++from) {
        const __m256i pen = _mm256_load_si256(reinterpret_cast<const __m256i*>(kWideMasks.lanes[from->pen]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + from->pos),
                            _mm256_xor_si256(brush, _mm256_and_si256(change, pen)));
    }
}
#else
template <class Move>
void putWide(std::uint32_t* at, const Move* from, const Move* to, const QRgb* ink)
{
    for (; from != to; ++from)
        for (int i = 0; i < TStamp::kWide; ++i)
            at[from->pos + i] = ink[kWideMasks.lanes[from->pen][i] ? TStamp::kPen : TStamp::kBrush];
}
#endif

#if defined(__SSE2__)
__m128i mask(std::uint8_t bits) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks.lanes[bits])); }
#endif

// The chunks in rows r0 .. r1 - 1 of their stamp, in their inks.
void put(std::uint32_t* at, const TStamp& s, std::size_t r0, std::size_t r1, const QRgb* ink)
{
    if (!s.wide.empty())
        putWide(at, s.wide.data() + s.wide_row[r0], s.wide.data() + s.wide_row[r1], ink);
    const TStamp::Chunk* end = s.chunks.data() + s.chunk_row[r1];
#if defined(__SSE2__)
    const __m128i brush = _mm_set1_epi32(int(ink[TStamp::kBrush]));
    const __m128i change = _mm_xor_si128(brush, _mm_set1_epi32(int(ink[TStamp::kPen])));
    for (const TStamp::Chunk* chunk = s.chunks.data() + s.chunk_row[r0]; chunk != end; ++chunk) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + chunk->pos),
                         _mm_xor_si128(brush, _mm_and_si128(change, mask(chunk->pen))));
    }
#else
    const std::uint32_t brush = ink[TStamp::kBrush], change = brush ^ ink[TStamp::kPen];
    for (const TStamp::Chunk* chunk = s.chunks.data() + s.chunk_row[r0]; chunk != end; ++chunk)
        for (int i = 0; i < TStamp::kChunk; ++i)
            at[chunk->pos + i] = brush ^ (change & kMasks.lanes[chunk->pen][i]);
#endif
    const TStamp::Pixel* last = s.pixels.data() + s.pixel_row[r1];
    for (const TStamp::Pixel* pixel = s.pixels.data() + s.pixel_row[r0]; pixel != last; ++pixel)
        at[pixel->pos] = ink[pixel->ink];
}

// The stores and dots of one part of a stamp's runs, in these inks.
void put(std::uint32_t* at, const TStampRuns& runs, const TStampRuns::Part& part, const QRgb* ink)
{
    if (part.wide1 > part.wide0)
        putWide(at, runs.wides.data() + part.wide0, runs.wides.data() + part.wide1, ink);
    const TStampRuns::Store* end = runs.stores.data() + part.store1;
#if defined(__SSE2__)
    const __m128i brush = _mm_set1_epi32(int(ink[TStamp::kBrush]));
    const __m128i change = _mm_xor_si128(brush, _mm_set1_epi32(int(ink[TStamp::kPen])));
#pragma GCC unroll 2
    for (const TStampRuns::Store* store = runs.stores.data() + part.store0; store != end; ++store)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(at + store->pos),
            _mm_xor_si128(brush, _mm_and_si128(change, _mm_load_si128(reinterpret_cast<const __m128i*>(store->pen)))));
#else
    const std::uint32_t brush = ink[TStamp::kBrush], change = brush ^ ink[TStamp::kPen];
    for (const TStampRuns::Store* store = runs.stores.data() + part.store0; store != end; ++store)
        for (int i = 0; i < TStamp::kChunk; ++i)
            at[store->pos + i] = brush ^ (change & store->pen[i]);
#endif
    for (std::uint32_t d = part.dot0; d < part.dot1; ++d)
        at[runs.dots[d].pos] = ink[runs.dots[d].ink];
}

// The copies of a run that meet rows lo .. hi - 1: from the first whose bottom lies below lo
// to the last whose top lies above hi; none when the rows lie in a gap between two copies.
TStampCopy partIn(const TStampCopy& run, std::int32_t lo, std::int32_t hi)
{
    TStampCopy part = run;
    if (run.count > 1) {
        const TStamp& s = *run.stamp;
        const int first = std::max(0, FloorDiv<int>(lo - run.y - s.bottom, run.step) + 1);
        const int last = std::min(run.count - 1, FloorDiv<int>(hi - 1 - run.y - s.top, run.step));
        part.y = run.y + first * run.step;
        part.count = last - first + 1;
        part.ink = run.ink + std::uint32_t(first * run.ink_step);
    }
    TESSARK_CHECK(part.count >= 0);
    return part;
}

// About where the inks of a run's copies that meet a band from top on lie.
std::uint32_t inkAt(const TStampCopy& run, std::int32_t top)
{
    const std::int32_t a = top - run.y - run.stamp->bottom;
    if (run.ink_step == 0 || a <= 0)
        return run.ink;
    const std::uint32_t n = (run.step & (run.step - 1)) == 0
        ? std::uint32_t(a) >> std::countr_zero(std::uint32_t(run.step))
        : std::uint32_t(a) / std::uint32_t(run.step);
    return run.ink + std::min(n, std::uint32_t(run.count - 1));
}

} // namespace

// The band's part of a run from the stamp's runs, when they are built for its step and every
// copy they take from lies within the run.
bool TBandPainter::copyRuns(std::uint32_t* bits, std::int32_t top, const TStampCopy& run, const TInks* inks) const
{
    const TStampRuns* runs = run.stamp->RunsOf(run.step);
    if (!runs)
        return false;
    const std::int32_t a = top - run.y;
    const std::int32_t q = runs->shift >= 0 ? a >> runs->shift : FloorDiv(a, run.step);
    const TStampRuns::Phase& phase = runs->phases[std::size_t(a - q * run.step)];
    if (q + phase.first < 0 || q + phase.last >= run.count)
        return false;
    TESSARK_CHECK(run.stamp->pitch == stride_);
    std::uint32_t* at = bits + ((qsizetype(run.y) + qsizetype(q) * run.step) * stride_ + run.x);
    for (std::uint32_t k = phase.part0; k < phase.part1; ++k) {
        const TStampRuns::Part& part = runs->parts[k];
        put(at, *runs, part, inks[run.ink + std::uint32_t((q + part.copy) * run.ink_step)].ink);
    }
    return true;
}

void TBandPainter::copy(std::uint32_t* bits, std::int32_t top, std::int32_t bottom, const TStampCopy& piece,
                        const TInks* inks) const
{
    const TStamp& s = *piece.stamp;
    for (int n = 0; n < piece.count; ++n) {
        const std::int32_t y = piece.y + n * piece.step;
        const std::int32_t r0 = std::max(top - y, s.top), r1 = std::min(bottom - y, s.bottom);
        TESSARK_CHECK(r0 < r1);
        const std::size_t from = std::size_t(r0 - s.top), to = std::size_t(r1 - s.top);
        std::uint32_t* at = bits + (qsizetype(y) * stride_ + piece.x);
        const QRgb* ink = inks[piece.ink + std::uint32_t(n * piece.ink_step)].ink;
        if (s.Masked())
            s.PutMask(at, stride_, from, to, ink[TStamp::kPen]);
        else
            put(at, s, from, to, ink);
    }
}

void TBandPainter::Paint(std::uint32_t* bits, std::int32_t top, std::int32_t bottom, const TStampCopy* copies,
                         const std::uint32_t* order, std::size_t count, const TInks* inks) const
{
    // A band's copies read their inks, one or two of a column's, far apart: fetched ahead, a
    // painted map's redraw on one lane took 85 ms of CPU instead of 95.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(inks + inkAt(copies[order[i + kAhead]], top));
        const TStampCopy& run = copies[order[i]];
        if (run.count > 1 && copyRuns(bits, top, run, inks))
            continue;
        const TStampCopy piece = partIn(run, top, bottom);
        if (piece.count > 0)
            copy(bits, top, bottom, piece, inks);
    }
}
