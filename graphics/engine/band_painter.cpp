#include "graphics/engine/band_painter.h"

#include "base/check.h"

#include <algorithm>

namespace {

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

} // namespace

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
        if (s.Masked()) {
            s.PutMask(at, stride_, from, to, ink[TStamp::kPen]);
            continue;
        }
        put<8>(at, s.octets, s.octet_row, from, to, ink);
        put<4>(at, s.quads, s.quad_row, from, to, ink);
        put<1>(at, s.singles, s.single_row, from, to, ink);
    }
}

void TBandPainter::Paint(std::uint32_t* bits, std::int32_t top, std::int32_t bottom, const TStampCopy* copies,
                         std::size_t count, const TInks* inks) const
{
    for (std::size_t i = 0; i < count; ++i)
        copy(bits, top, bottom, copies[i], inks);
}
