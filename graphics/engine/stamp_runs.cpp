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

struct Listed {
    int copy;
    std::size_t index;
};

} // namespace

TStampRuns TStampRuns::Of(const TStamp& s, std::int32_t step, int rows)
{
    const qsizetype stride = s.pitch;
    TStampRuns runs;
    runs.step = step;
    if (step < 1 || step > kMaxStep || s.Masked() || s.Empty())
        return runs;
    runs.shift = (step & (step - 1)) == 0 ? std::countr_zero(std::uint32_t(step)) : -1;
    std::vector<Listed> chunks, pixels;
    for (std::int32_t p = 0; p < step; ++p) {
        // The copies j places after the one whose corner lies p rows above the band's top that
        // meet rows p .. p + rows - 1 from that corner.
        Phase phase{FloorDiv(p - s.bottom, step) + 1, FloorDiv(p + rows - 1 - s.top, step),
                    std::uint32_t(runs.parts.size()), 0};
        Covered covered(rows, s.left, s.right - s.left);
        chunks.clear();
        pixels.clear();
        // From the last copy back, so that a store the later copies overwrite whole is known.
        for (std::int32_t j = phase.last; j >= phase.first; --j) {
            const std::int32_t r0 = std::max(s.top, p - j * step), r1 = std::min(s.bottom, p + rows - j * step);
            for (std::uint32_t k = s.chunk_row[std::size_t(r1 - s.top)]; k-- > s.chunk_row[std::size_t(r0 - s.top)];) {
                const TStamp::Chunk& c = s.chunks[k];
                if (!covered.Cover(c.dy + j * step - p, c.dx, TStamp::kChunk))
                    chunks.push_back({j, k});
            }
            for (std::uint32_t k = s.pixel_row[std::size_t(r1 - s.top)]; k-- > s.pixel_row[std::size_t(r0 - s.top)];) {
                const TStamp::Pixel& d = s.pixels[k];
                if (!covered.Cover(d.dy + j * step - p, d.dx, 1))
                    pixels.push_back({j, k});
            }
        }
        std::reverse(chunks.begin(), chunks.end());
        std::reverse(pixels.begin(), pixels.end());
        std::size_t c = 0, d = 0;
        for (std::int32_t j = phase.first; j <= phase.last; ++j) {
            Part part{j, std::uint32_t(runs.stores.size()), 0, std::uint32_t(runs.dots.size()), 0};
            const std::int64_t shift = std::int64_t(j) * step * stride;
            for (; c < chunks.size() && chunks[c].copy == j; ++c) {
                const TStamp::Chunk& chunk = s.chunks[chunks[c].index];
                const std::int64_t pos = shift + std::int64_t(chunk.pos);
                if (!fits(pos))
                    return TStampRuns{step, -1, {}, {}, {}, {}};
                Store store{{}, std::int32_t(pos)};
                for (int i = 0; i < TStamp::kChunk; ++i)
                    store.pen[i] = chunk.pen >> i & 1 ? ~0u : 0u;
                runs.stores.push_back(store);
            }
            for (; d < pixels.size() && pixels[d].copy == j; ++d) {
                const TStamp::Pixel& pixel = s.pixels[pixels[d].index];
                const std::int64_t pos = shift + std::int64_t(pixel.pos);
                if (!fits(pos))
                    return TStampRuns{step, -1, {}, {}, {}, {}};
                runs.dots.push_back({std::int32_t(pos), pixel.ink});
            }
            part.store1 = std::uint32_t(runs.stores.size());
            part.dot1 = std::uint32_t(runs.dots.size());
            if (part.store1 > part.store0 || part.dot1 > part.dot0)
                runs.parts.push_back(part);
        }
        phase.part1 = std::uint32_t(runs.parts.size());
        runs.phases.push_back(phase);
        if (runs.stores.size() + runs.dots.size() > kMaxStores)
            return TStampRuns{step, -1, {}, {}, {}, {}};
    }
    return runs;
}
