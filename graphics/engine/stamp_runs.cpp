#include "graphics/engine/stamp_runs.h"

#include "base/division.h"
#include "graphics/engine/stamp.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Longer lists than this cost more memory than a run's band gains by them.
constexpr std::size_t kMaxStores = 8192;
constexpr std::int32_t kMaxStep = 256;

bool fits(std::int64_t pos)
{
    return pos >= std::numeric_limits<std::int32_t>::min() && pos <= std::numeric_limits<std::int32_t>::max();
}

// The pixels of one phase's band already set by the copies after the one being listed, row by
// row from the band's top.
class Covered {
public:
    Covered(int rows, std::int32_t left, std::int32_t width)
        : left_(left), width_(width), set_(std::size_t(rows) * std::size_t(width), false)
    {}
    // Whether the n pixels from column dx of band row r are all set; then sets them.
    bool Cover(int r, std::int32_t dx, int n)
    {
        bool all = true;
        for (int i = 0; i < n; ++i) {
            auto bit = set_[std::size_t(r) * std::size_t(width_) + std::size_t(dx - left_ + i)];
            all = all && bit;
            bit = true;
        }
        return all;
    }

private:
    std::int32_t left_, width_;
    std::vector<bool> set_;
};

// A move of a stamp kept for a phase: of the copy copy places on, the move index of its kind.
struct Listed {
    int copy;
    std::uint32_t index;
};

// The moves of one kind (rows indexes them) of copy j that meet a band p rows below the corner
// of copy 0, but those that the copies after j cover already; n pixels each.
template <class Move>
void listOf(const TStamp& s, const std::vector<Move>& moves, const std::vector<std::uint32_t>& rows, int n,
            std::int32_t step, std::int32_t p, int band, std::int32_t j, Covered& covered, std::vector<Listed>& out)
{
    const std::int32_t r0 = std::max(s.top, p - j * step), r1 = std::min(s.bottom, p + band - j * step);
    for (std::uint32_t k = rows[std::size_t(r1 - s.top)]; k-- > rows[std::size_t(r0 - s.top)];)
        if (!covered.Cover(moves[k].dy + j * step - p, moves[k].dx, n))
            out.push_back({j, k});
}

// Of the listed moves, those of copy j, at pos from its corner; false when one does not fit.
template <class Move, class Out, class Make>
bool take(const std::vector<Move>& moves, const std::vector<Listed>& listed, std::size_t& at, int j, std::int64_t shift,
          std::vector<Out>& out, Make make)
{
    for (; at < listed.size() && listed[at].copy == j; ++at) {
        const Move& move = moves[listed[at].index];
        const std::int64_t pos = shift + std::int64_t(move.pos);
        if (!fits(pos))
            return false;
        out.push_back(make(std::int32_t(pos), move));
    }
    return true;
}

} // namespace

TStampRuns TStampRuns::Of(const TStamp& s, std::int32_t step, int rows)
{
    TStampRuns runs;
    runs.step = step;
    if (step < 1 || step > kMaxStep || s.Masked() || s.Empty())
        return runs;
    const TStampRuns none{step, -1, {}, {}, {}, {}, {}};
    runs.shift = (step & (step - 1)) == 0 ? std::countr_zero(std::uint32_t(step)) : -1;
    std::vector<Listed> chunks, wide, pixels;
    for (std::int32_t p = 0; p < step; ++p) {
        // The copies j places after the one whose corner lies p rows above the band's top that
        // meet rows p .. p + rows - 1 from that corner.
        Phase phase{FloorDiv(p - s.bottom, step) + 1, FloorDiv(p + rows - 1 - s.top, step),
                    std::uint32_t(runs.parts.size()), 0};
        // From the last copy back, so that a move the later copies overwrite whole is known.
        Covered covered(rows, s.left, s.right - s.left);
        for (auto* v : {&chunks, &wide, &pixels})
            v->clear();
        for (std::int32_t j = phase.last; j >= phase.first; --j) {
            listOf(s, s.wide, s.wide_row, TStamp::kWide, step, p, rows, j, covered, wide);
            listOf(s, s.chunks, s.chunk_row, TStamp::kChunk, step, p, rows, j, covered, chunks);
            listOf(s, s.pixels, s.pixel_row, 1, step, p, rows, j, covered, pixels);
        }
        for (auto* v : {&chunks, &wide, &pixels})
            std::reverse(v->begin(), v->end());
        std::size_t c = 0, w = 0, d = 0;
        for (std::int32_t j = phase.first; j <= phase.last; ++j) {
            Part part{j, std::uint32_t(runs.stores.size()), 0, std::uint32_t(runs.wides.size()),
                      0, std::uint32_t(runs.dots.size()),   0};
            const std::int64_t shift = std::int64_t(j) * step * s.pitch;
            const bool fit = take(s.chunks, chunks, c, j, shift, runs.stores,
                                  [](std::int32_t pos, const TStamp::Chunk& chunk) {
                                      Store store{{}, pos};
                                      for (int i = 0; i < TStamp::kChunk; ++i)
                                          store.pen[i] = chunk.pen >> i & 1 ? ~0u : 0u;
                                      return store;
                                  })
                && take(s.wide, wide, w, j, shift, runs.wides,
                        [](std::int32_t pos, const TStamp::Chunk& chunk) {
                            return Wide{pos, chunk.pen};
                        })
                && take(s.pixels, pixels, d, j, shift, runs.dots, [](std::int32_t pos, const TStamp::Pixel& pixel) {
                                 return Dot{pos, pixel.ink};
                             });
            if (!fit)
                return none;
            part.store1 = std::uint32_t(runs.stores.size());
            part.wide1 = std::uint32_t(runs.wides.size());
            part.dot1 = std::uint32_t(runs.dots.size());
            if (part.store1 > part.store0 || part.wide1 > part.wide0 || part.dot1 > part.dot0)
                runs.parts.push_back(part);
        }
        phase.part1 = std::uint32_t(runs.parts.size());
        runs.phases.push_back(phase);
        if (runs.stores.size() + runs.wides.size() + runs.dots.size() > kMaxStores)
            return none;
    }
    return runs;
}
