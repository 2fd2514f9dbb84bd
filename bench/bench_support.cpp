/*
 * Builds the maps that the benchmark's parts measure, times them and prints the results. Parts
 * register through AddPart; RunParts calls them by rank, collects their lines and prints these
 * sorted at the end. OpenMap builds, dresses, sizes and draws a map, and Redraw and MemsetFloor
 * then work on the window it returns. Pairs turns two timing functions into medians.
 */
#include "bench/bench.h"
#include "dialogs/hex_dlg.h"
#include "forms/form.h"
#include "model/hex.h"
#include "objects/misto.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace {

// The same maps every run.
constexpr std::uint32_t kSeed = 16;

// Cell 0 gets mesto, cell 10 vez, cell 20 mesto again, and so on along the list.
void addPlacesOnEveryTenthCell(mapa_t& mapa)
{
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i % 10 == 0)
            mapa.mista.pridej(new misto_t(n->objekt->stred, 20, 20, (i / 10) % 2 ? vez : mesto, clMaroon, clMaroon, "",
                                          0, bez_popisku));
}

// Some of the cells, each chance in a hundred, filled with one of the given colours or, with
// none given, any colour.
void colourCells(mapa_t& mapa, int percent, const std::vector<TColor>& colours, std::mt19937& random)
{
    std::uniform_int_distribution<int> hundred(0, 99);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFF);
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi) {
        // The draw is 0 to 99, so with percent 30 the values 0 to 29 colour the cell and 30 to 99
        // leave it as it was.
        if (hundred(random) >= percent)
            continue;
        n->objekt->stetec->Color = colours.empty() ? any(random) : colours[std::size_t(random() % colours.size())];
    }
}

void colourEveryCell(mapa_t& mapa)
{
    std::uint32_t i = 0;
    // The multiplier is odd, so the low 24 bits differ for any two of the first 16,777,216 cells;
    // a 999 x 999 map has 998,001.
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        n->objekt->stetec->Color = (i * 2654435761u) & 0xFFFFFFu;
}

String randomLabel(std::mt19937& random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    const int length = int(random() % 21);
    String text;
    // The array's size counts the terminating zero, which the subtraction keeps out of the labels.
    for (int i = 0; i < length; ++i)
        text.push_back(letters[random() % (sizeof(letters) - 1)]);
    return text;
}

void addRandomPlaces(mapa_t& mapa, int count, int width, int height, std::mt19937& random)
{
    const std::uint8_t sides[] = {vlevo, vpravo, nad, pod};
    for (int i = 0; i < count; ++i) {
        const TPoint at(int(random() % std::uint32_t(width)), int(random() % std::uint32_t(height)));
        const int h = 10 + int(random() % 51), w = 10 + int(random() % 51);
        const TColor colour = random() & 0xFFFFFF;
        const String label = randomLabel(random);
        mapa.mista.pridej(new misto_t(at, h, w, random() % 2 ? vez : mesto, colour, colour, label, int(random() % 11),
                                      sides[random() % 4]));
    }
}

void dress(mapa_t& mapa, Look look, int width, int height)
{
    // Seeded afresh for each map, so its look does not depend on the maps opened before it. For
    // one size, kPainted and kLabelled therefore share their cell colours and their first 3,000
    // places.
    std::mt19937 random(kSeed);
    switch (look) {
    case Look::kBare: break;
    case Look::kPlaces: addPlacesOnEveryTenthCell(mapa); break;
    case Look::kTerrain:
        colourCells(mapa, 30, {clGreen, clOlive, clNavy, clTeal, clSilver, clYellow, clAqua, clLime}, random);
        break;
    case Look::kColours: colourEveryCell(mapa); break;
    case Look::kPainted:
        colourCells(mapa, 30, {}, random);
        addRandomPlaces(mapa, 3000, width, height, random);
        break;
    case Look::kLabelled:
        colourCells(mapa, 30, {}, random);
        addRandomPlaces(mapa, 20000, width, height, random);
        break;
    }
}

std::multimap<int, std::pair<std::string, Part>>& parts()
{
    // Parts register from initialisers of constants in other source files, whose order is not
    // fixed; a local static is built at the first call, whichever file makes it.
    static std::multimap<int, std::pair<std::string, Part>> all;
    return all;
}

} // namespace

std::unique_ptr<Window> OpenMap(const Case& c, Look look)
{
    auto w = std::make_unique<Window>();
    const hex_t vzor(0, 0, c.height);
    w->mapa = std::make_unique<mapa_t>(w->bitmap().GetCanvas(), c.rows, c.cols, &vzor);
    dress(*w->mapa, look, w->mapa->sirka_v_pixelech(), w->mapa->vyska_v_pixelech());
    // The bitmap takes its size from the map, so the map must exist first, and drawing waits until
    // the size is set.
    w->bitmap().SetHeight(w->mapa->vyska_v_pixelech());
    w->bitmap().SetWidth(w->mapa->sirka_v_pixelech());
    w->mapa->kresli(w->bitmap().GetCanvas());
    benchmark::DoNotOptimize(w->bitmap().Image().constBits());
    return w;
}

void Redraw(Window& w)
{
    w.mapa->kresli(w.bitmap().GetCanvas());
    benchmark::DoNotOptimize(w.bitmap().Image().constBits());
}

void MemsetFloor(Window& w)
{
    QImage& image = w.picture();
    std::memset(image.bits(), 0xFF, std::size_t(image.sizeInBytes()));
    benchmark::DoNotOptimize(image.constBits());
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 10
// yields 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The second figure in statm is the resident size in pages, hence the page size; if the file can't
// be read the result is 0.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The ratio is the median of the pairs' ratios, not the ratio of the medians: pairs 10/5, 30/10
// and 12/4 give 3, while the medians 12 and 5 would give 2.4.
Paired Pairs(int n, const std::function<double()>& ours, const std::function<double()>& floor)
{
    std::vector<double> a, b, r;
    for (int i = 0; i < n; ++i) {
        double x, y;
        if (i % 2 == 0) {
            x = ours();
            y = floor();
        } else {
            y = floor();
            x = ours();
        }
        a.push_back(x);
        b.push_back(y);
        // A floor of zero enters the median as ratio 0 instead of dividing by zero.
        r.push_back(y > 0 ? x / y : 0);
    }
    return Paired{Median(a), Median(b), Median(r)};
}

// Returns true so that a namespace-scope constant can be initialised with the call, which
// registers the part before main runs. Parts of equal rank keep the order they were added in.
bool AddPart(int rank, const std::string& name, Part part)
{
    parts().emplace(rank, std::pair{name, std::move(part)});
    return true;
}

void RunParts(const Sizes& sizes, const std::string& only)
{
    std::vector<Line> lines;
    for (auto& [rank, part] : parts()) {
        // A name that no part has runs nothing and prints no lines.
        if (!only.empty() && part.first != only)
            continue;
        part.second(sizes, lines);
        std::fflush(stdout);
    }
    // A line's rank is separate from its part's: the part of rank 10 adds lines ranked 50 to 100.
    // Lines of equal rank stay in the order they were added.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.rank < b.rank; });
    for (const Line& line : lines)
        std::printf("%s %.*f\n", line.name.c_str(), line.decimals, line.value);
}

void AnswerDialogsAtOnce()
{
    // Static because the handler is called after this function has returned. The first colour is
    // aqua, the second yellow.
    static int colour = 0;
    TForm::ModalAnswer = [](TForm& form) {
        if (&form == HexDlg)
            HexDlg->ColorDlg.Color = ++colour % 2 ? clAqua : clYellow;
        return mrOk;
    };
}
