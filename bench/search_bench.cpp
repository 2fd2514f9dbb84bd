#include "search_bench.h"

#include "bench_timing.h"
#include "graphics/bitmap.h"
#include "model/dotazy.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 999, kCols = 999, kHeight = 16;
constexpr int kPairs = 15;

// Confirms every hex colour at once, in two colours by turns, and asks nothing else.
class potvrzujici_dotazy_t : public dotazy_t {
public:
    bool misto_ukaz() override { return false; }
    bool misto_s_popiskem() const override { return false; }
    int misto_strana_popisku() const override { return 0; }
    String misto_mezera() const override { return "0"; }
    String misto_popisek() const override { return ""; }
    TColor misto_barva() const override { return clBlack; }
    int misto_obrazek() const override { return 0; }
    String misto_sirka() const override { return "20"; }
    String misto_vyska() const override { return "20"; }
    bool hex_ukaz() override { return true; }
    TColor hex_barva() const override { return ++kolikata_ % 2 ? clAqua : clYellow; }
    void upozorni(const String&) override {}

private:
    mutable int kolikata_ = 0;
};

} // namespace

void PrintSearchRatio()
{
    using namespace bench_timing;
    potvrzujici_dotazy_t dotazy;
    dotazy_t* predtim = Dotazy;
    Dotazy = &dotazy;

    TBitmap bitmap;
    const hex_t vzor(0, 0, kHeight);
    mapa_t mapa(bitmap.GetCanvas(), kRows, kCols, &vzor);
    // The benchmark's layout: a place on every tenth cell, half towns, half towers.
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i % 10 == 0)
            mapa.mista.pridej(new misto_t(n->objekt->stred, 20, 20, (i / 10) % 2 ? vez : mesto, clMaroon, clMaroon, "",
                                          0, bez_popisku));
    bitmap.SetHeight(mapa.vyska_v_pixelech());
    bitmap.SetWidth(mapa.sirka_v_pixelech());
    mapa.kresli(bitmap.GetCanvas());
    QImage& picture = const_cast<QImage&>(bitmap.Image());

    // Cells of the first and of the last column that no place covers.
    std::vector<TPoint> first, last;
    i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i % 10 != 0 && (i < kRows || i >= (kCols - 1) * kRows))
            (i < kRows ? first : last).push_back(n->objekt->stred);
    auto recolour = [&](const std::vector<TPoint>& cells, int k) {
        const TPoint at = cells[std::size_t(k * 37) % cells.size()];
        return seconds([&] {
            mapa.vyber_objekt(at.x, at.y);
            (void)bitmap.Image().constBits();
        });
    };
    auto memsetFloor = [&] {
        return seconds([&] {
            std::memset(picture.bits(), 0xFF, std::size_t(picture.sizeInBytes()));
            (void)picture.constBits();
        });
    };
    for (int k = 0; k < 3; ++k) {
        recolour(last, k);
        memsetFloor();
    }
    std::vector<double> ratios, lastMs, firstMs, memsetMs;
    for (int k = 0; k < kPairs; ++k) {
        double ours = 0, floor = 0;
        if (k % 2) {
            floor = memsetFloor();
            ours = recolour(last, k);
        } else {
            ours = recolour(last, k);
            floor = memsetFloor();
        }
        firstMs.push_back(recolour(first, k) * 1000);
        ratios.push_back(ours / floor);
        lastMs.push_back(ours * 1000);
        memsetMs.push_back(floor * 1000);
    }
    Dotazy = predtim;
    std::printf("# 999x999_h16 recolour: last column %.3f ms, first column %.3f ms, memset %.2f ms\n", median(lastMs),
                median(firstMs), median(memsetMs));
    std::printf("search_ratio_999x999_h16 %.4f\n", median(ratios));
}
