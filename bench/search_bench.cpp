// A recolour of a hex in the last column of the height-16 map, its search and its redraw up to
// the finished picture, against a memset of the picture: the search must cost no more there
// than in the first column.

#include "bench/bench.h"
#include "forms/form.h"
#include "model/hex.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A recolour is far shorter than a memset, so more pairs keep its median steady.
constexpr int kSearchPairs = 15;

void search(const Case& c, std::vector<Line>& lines)
{
    auto w = OpenMap(c, Look::kPlaces);
    mapa_t& mapa = *w->mapa;
    AnswerDialogsAtOnce();
    // Cells of the first and of the last column that no place covers (places stand on every
    // tenth cell).
    std::vector<TPoint> first, last;
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i % 10 != 0 && (i < c.rows || i >= (c.cols - 1) * c.rows))
            (i < c.rows ? first : last).push_back(n->objekt->stred);
    int round = 0;
    auto recolour = [&](const std::vector<TPoint>& cells) {
        const TPoint at = cells[std::size_t(round * 37) % cells.size()];
        return Seconds([&] {
            mapa.vyber_objekt(at.x, at.y);
            benchmark::DoNotOptimize(w->bitmap().Image().constBits());
        });
    };
    std::vector<double> firstColumn;
    const Paired p = Pairs(
        kSearchPairs,
        [&] {
            ++round;
            firstColumn.push_back(recolour(first));
            return recolour(last);
        },
        [&] { return Seconds([&] { MemsetFloor(*w); }); });
    TForm::ModalAnswer = nullptr;
    std::printf("# %s recolour: last column %.3f ms, first column %.3f ms, memset %.2f ms\n", c.name.c_str(),
                p.ours * 1000, Median(firstColumn) * 1000, p.floor * 1000);
    lines.push_back({140, "search_ratio_" + c.name, p.ratio, 4});
}

const bool added
    = AddPart(140, "search", [](const Sizes& sizes, std::vector<Line>& lines) { search(sizes.large16, lines); });

} // namespace
