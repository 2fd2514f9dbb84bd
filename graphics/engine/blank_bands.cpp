/*
 * Turns the pixels still zero in a blank picture white, one band of rows at a time. Start sizes
 * the column runs kept for the bands, Whiten widens a band's run once its stamps are drawn, and
 * Finish fills what lies outside the runs. Whiten touches only its own band's rows and entries, so
 * threads can work on different bands at once.
 */
#include "graphics/engine/blank_bands.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

} // namespace

void TBlankBands::Start(bool blank, qsizetype stride, int width, int height, int rows)
{
    // Stays false until both arrays are sized, so an allocation that throws leaves no picture
    // marked blank without its runs.
    blank_ = false;
    stride_ = stride;
    width_ = width;
    height_ = height;
    rows_ = std::max(rows, 1);
    // Rounds up: 20 rows in bands of 8 give 3 bands, the last with 4 rows.
    const std::size_t bands = blank ? (std::size_t(height) + std::size_t(rows_) - 1) / std::size_t(rows_) : 0;
    lo_.assign(bands, 0);
    hi_.assign(bands, 0);
    lo_.shrink_to_fit();
    hi_.shrink_to_fit();
    blank_ = blank;
}

void TBlankBands::fill(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to) const
{
    if (from >= to)
        return;
    const int lo = band * rows_, hi = std::min(lo + rows_, height_);
    for (int row = lo; row < hi; ++row)
        std::fill_n(bits + qsizetype(row) * stride_ + from, to - from, kWhite);
}

void TBlankBands::unzero(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to) const
{
    if (from >= to)
        return;
    const int rowLo = band * rows_, rowHi = std::min(rowLo + rows_, height_);
    for (int row = rowLo; row < rowHi; ++row) {
        std::uint32_t* pixel = bits + qsizetype(row) * stride_;
        std::int32_t x = from;
#if defined(__SSE2__)
        // Most of it is drawn: four pixels are read at a time and only the undrawn written.
        const __m128i zero = _mm_setzero_si128();
        for (; x + 4 <= to; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) != 0)
                for (int k = 0; k < 4; ++k)
                    if (pixel[x + k] == 0)
                        pixel[x + k] = kWhite;
        }
#endif
        for (; x < to; ++x)
            if (pixel[x] == 0)
                pixel[x] = kWhite;
    }
}

void TBlankBands::Whiten(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to)
{
    std::int32_t& lo = lo_[std::size_t(band)];
    std::int32_t& hi = hi_[std::size_t(band)];
    if (lo >= hi) {
        unzero(bits, band, from, to);
        lo = from;
        hi = to;
        return;
    }
    // Only columns outside the final run are tested. With 10 .. 19 final and 30 .. 39 new, the
    // first call gets an empty range, the second tests 30 .. 39, and 20 .. 29 is filled untested,
    // as no stamp reached it; the run becomes 10 .. 39.
    unzero(bits, band, from, std::min(to, lo));
    unzero(bits, band, std::max(from, hi), to);
    if (to < lo)
        fill(bits, band, to, lo);
    if (from > hi)
        fill(bits, band, hi, from);
    lo = std::min(lo, from);
    hi = std::max(hi, to);
}

void TBlankBands::Finish(std::uint32_t* bits)
{
    if (!blank_)
        return;
    for (std::size_t band = 0; band < lo_.size(); ++band) {
        const std::int32_t lo = lo_[band], hi = hi_[band];
        // An empty run means no stamp reached the band.
        if (lo >= hi) {
            fill(bits, int(band), 0, width_);
        } else {
            fill(bits, int(band), 0, lo);
            fill(bits, int(band), hi, width_);
        }
    }
    blank_ = false;
    lo_ = {};
    hi_ = {};
}
