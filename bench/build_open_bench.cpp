// Building a map (the constructor alone, its memory per cell and the time to free it) and
// opening one (from the new-map dialog's values to the first full picture) against a memset of
// a picture of the same size. They go first, while no other map holds the pools: a map freed
// while another lives leaves its slots to the next map instead of giving them back, which would
// hide what a map costs.

#include "bench/bench.h"
#include "model/hex.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

void build(const Case& c, std::vector<Line>& lines)
{
    std::vector<double> seconds, freeing, perCell;
    for (int i = 0; i < kPairs; ++i) {
        malloc_trim(0);
        const double before = ResidentBytes();
        TBitmap bitmap;
        const hex_t vzor(0, 0, c.height);
        std::unique_ptr<mapa_t> mapa;
        seconds.push_back(Seconds([&] { mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), c.rows, c.cols, &vzor); }));
        perCell.push_back((ResidentBytes() - before) / (double(c.rows) * c.cols));
        freeing.push_back(Seconds([&] { mapa.reset(); }));
    }
    std::printf("# %s: build %.1f ms, free %.1f ms, %.1f bytes/cell\n", c.name.c_str(), Median(seconds) * 1000,
                Median(freeing) * 1000, Median(perCell));
    if (c.rows * c.cols > 100000) {
        lines.push_back({50, "bytes_per_cell_" + c.name, Median(perCell), 0});
        lines.push_back({60, "build_ms_" + c.name, Median(seconds) * 1000, 0});
    }
}

// The resident growth of a map as the editor opens it, less the bitmap's own bytes.
double residentPerCell(const Case& c)
{
    std::vector<double> perCell;
    for (int i = 0; i < kPairs; ++i) {
        malloc_trim(0);
        const double before = ResidentBytes();
        auto w = OpenMap(c, Look::kBare);
        const double picture = double(w->bitmap().Image().sizeInBytes());
        perCell.push_back((ResidentBytes() - before - picture) / (double(c.rows) * c.cols));
    }
    return Median(perCell);
}

// Each open on fresh memory, with the places of the other measurements, against a memset of
// a picture of the same size that stays.
void open(const Case& c, std::vector<Line>& lines)
{
    QImage floor;
    {
        auto w = OpenMap(c, Look::kBare);
        floor = QImage(w->bitmap().Image().size(), w->bitmap().Image().format());
    }
    std::memset(floor.bits(), 0, std::size_t(floor.sizeInBytes()));
    const Paired p = Pairs(
        kPairs,
        [&] {
            malloc_trim(0);
            std::unique_ptr<Window> w;
            const double s = Seconds([&] { w = OpenMap(c, Look::kPlaces); });
            return s;
        },
        [&] {
            return Seconds([&] {
                std::memset(floor.bits(), 0xFF, std::size_t(floor.sizeInBytes()));
                benchmark::DoNotOptimize(floor.constBits());
            });
        });
    std::printf("# %s: open %.1f ms, memset %.2f ms\n", c.name.c_str(), p.ours * 1000, p.floor * 1000);
    lines.push_back({90, "open_ratio_" + c.name, p.ratio, 2});
}

const bool added = AddPart(10, "open", [](const Sizes& sizes, std::vector<Line>& lines) {
    build(sizes.small, lines);
    build(sizes.large, lines);
    lines.push_back({100, "rss_per_cell_" + sizes.large.name, residentPerCell(sizes.large), 0});
    open(sizes.large16, lines);
});

} // namespace
