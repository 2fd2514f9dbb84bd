// Measures the editor's own code on its largest maps against floors on the same bitmap: a full
// redraw against one QImage::fill and one memset of the bitmap's bytes, saving against writing
// the same bytes the same way, opening a map and editing it against the memset, and the memory
// and time of building a map. Ratios come from medians of one run.
//
//   tessark_bench [--h16] [benchmark flags]
//
// --h16 measures the large case with hexes of height 16 instead of 8; opening and editing are
// always measured on 999 x 999 hexes of height 16.

#include "cold_open_bench.h"
#include "search_bench.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "forms/application.h"
#include "graphics/bitmap.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRepetitions = 9;
// The bitmap's writer hands the file system the picture in pieces of this size.
constexpr qint64 kWriteChunk = qint64(1) << 20;

struct Case {
    std::string name;
    int rows, cols, height;
};

// A place on every tenth cell, half towns, half towers, as the editor would hold them.
void addPlaces(mapa_t& mapa)
{
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i % 10 == 0)
            mapa.mista.pridej(new misto_t(n->objekt->stred, 20, 20, (i / 10) % 2 ? vez : mesto, clMaroon, clMaroon,
                                          "", 0, bez_popisku));
}

// What the map window does from the new-map dialog's values to the first full picture.
std::unique_ptr<mapa_t> open(TBitmap& bitmap, const Case& c, bool places)
{
    const hex_t vzor(0, 0, c.height);
    auto mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
    if (places)
        addPlaces(*mapa);
    bitmap.SetHeight(mapa->vyska_v_pixelech());
    bitmap.SetWidth(mapa->sirka_v_pixelech());
    mapa->kresli(bitmap.GetCanvas());
    benchmark::DoNotOptimize(bitmap.Image().constBits());
    return mapa;
}

// A built and drawn map with its places, kept for the whole run.
struct Built {
    TBitmap bitmap;
    std::unique_ptr<mapa_t> mapa;

    explicit Built(const Case& c) : mapa(open(bitmap, c, true)) {}
};

std::map<std::string, std::unique_ptr<Built>>& built()
{
    static std::map<std::string, std::unique_ptr<Built>> maps;
    return maps;
}

Built& builtFor(const Case& c)
{
    auto& slot = built()[c.name];
    if (!slot)
        slot = std::make_unique<Built>(c);
    return *slot;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::currentPath() + "/tessark-bench-XXXXXX");
    return dir;
}

double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bitmap's own picture: it is not shared, so it is written in place.
QImage& pictureOf(Built& b) { return const_cast<QImage&>(b.bitmap.Image()); }

void redraw(benchmark::State& state, const Case& c)
{
    Built& b = builtFor(c);
    for (auto _ : state) {
        b.mapa->kresli(b.bitmap.GetCanvas());
        benchmark::DoNotOptimize(b.bitmap.Image().constBits());
    }
}

void fillFloor(benchmark::State& state, const Case& c)
{
    QImage& image = pictureOf(builtFor(c));
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void memsetFloor(benchmark::State& state, const Case& c)
{
    QImage& image = pictureOf(builtFor(c));
    for (auto _ : state) {
        std::memset(image.bits(), 0xFF, std::size_t(image.sizeInBytes()));
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The floor writes the saved file's own bytes as the bitmap saves them: a new file beside the
// target, in the writer's pieces, renamed over the old one. Save and floor take turns at going
// first, since whichever goes second meets a page cache the first has filled.
void save(benchmark::State& state, const Case& c)
{
    Built& b = builtFor(c);
    const QString path = folder().filePath("map.bmp"), plain = folder().filePath("plain.bmp");
    b.bitmap.SaveToFile(FromQString(path));
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly)) {
        state.SkipWithError("saved file unreadable");
        return;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();
    auto writeFloor = [&]() -> bool {
        QFile file(plain + ".new");
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return false;
        for (qint64 at = 0; at < bytes.size(); at += kWriteChunk) {
            const qint64 n = std::min(kWriteChunk, bytes.size() - at);
            if (file.write(bytes.constData() + at, n) != n)
                return false;
        }
        file.close();
        return std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(plain).constData()) == 0;
    };
    static int turn = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const bool floorFirst = turn++ % 2 == 1;
        double ours = 0, floor = 0;
        for (int k = 0; k < 2; ++k) {
            const auto start = std::chrono::steady_clock::now();
            if ((k == 0) == floorFirst) {
                if (!writeFloor()) {
                    state.SkipWithError("plain write failed");
                    return;
                }
                floor = since(start);
            } else {
                b.bitmap.SaveToFile(FromQString(path));
                ours = since(start);
            }
        }
        state.SetIterationTime(ours);
        floorSeconds += floor;
    }
    state.counters["write_ms"] = floorSeconds * 1000 / double(state.iterations());
    state.counters["file_bytes"] = double(bytes.size());
}

// Build time is the constructor alone; freeing and the resident size are counters.
void build(benchmark::State& state, const Case& c)
{
    double freeSeconds = 0, bytesPerCell = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentBytes();
        TBitmap bitmap;
        const hex_t vzor(0, 0, c.height);
        auto start = std::chrono::steady_clock::now();
        auto mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
        state.SetIterationTime(since(start));
        bytesPerCell += (residentBytes() - before) / (double(c.rows) * c.cols);
        start = std::chrono::steady_clock::now();
        mapa.reset();
        freeSeconds += since(start);
    }
    state.counters["bytes_per_cell"] = bytesPerCell / double(state.iterations());
    state.counters["free_ms"] = freeSeconds * 1000 / double(state.iterations());
}

// From the dialog's values to the first full picture, on fresh memory each time, with the
// places of the other cases. The resident growth is measured on a map as the editor opens it,
// without places, less the bitmap's own bytes.
void openMap(benchmark::State& state, const Case& c)
{
    double rssPerCell = 0;
    for (auto _ : state) {
        {
            malloc_trim(0);
            const double before = residentBytes();
            TBitmap bitmap;
            auto mapa = open(bitmap, c, false);
            const double picture = double(bitmap.Image().sizeInBytes());
            rssPerCell += (residentBytes() - before - picture) / (double(c.rows) * c.cols);
        }
        malloc_trim(0);
        TBitmap bitmap;
        const auto start = std::chrono::steady_clock::now();
        auto mapa = open(bitmap, c, true);
        state.SetIterationTime(since(start));
    }
    state.counters["rss_per_cell"] = rssPerCell / double(state.iterations());
}

double median3(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// One edit is the median of a recolour of a hex in the last column, the deletion of a selected
// place and its replacement through the place dialog, each with its search and its redraw up
// to the finished picture. The dialogs answer at once through their test seam.
void edit(benchmark::State& state, const Case& c)
{
    Built& b = builtFor(c);
    mapa_t& mapa = *b.mapa;
    int colour = 0;
    TForm::ModalAnswer = [&colour](TForm& form) {
        if (&form == HexDlg)
            HexDlg->ColorDlg.Color = ++colour % 2 ? clAqua : clYellow;
        return mrOk;
    };
    // Cells of the last column, none of them under a place (places stand on every tenth cell).
    std::vector<const hex_t*> lastColumn;
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i >= (c.cols - 1) * c.rows && i % 10 != 0)
            lastColumn.push_back(n->objekt);
    auto finished = [&] { benchmark::DoNotOptimize(b.bitmap.Image().constBits()); };
    auto placeAt = [&](int k) {
        auto* n = mapa.mista.prvni;
        for (int j = 0; n && j < k; ++j)
            n = n->dalsi;
        return n->objekt->stred;
    };
    double recolourSeconds = 0, deleteSeconds = 0, replaceSeconds = 0;
    int round = 0;
    auto timed = [&](auto&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        finished();
        return since(start);
    };
    auto select = [&](TPoint at) {
        mapa.zrus_vyber();
        mapa.vyber_objekt(at.x, at.y);
        finished();
    };
    for (auto _ : state) {
        ++round;
        mapa.zrus_vyber();
        const hex_t* cell = lastColumn[std::size_t(round * 37) % lastColumn.size()];
        const double recolour = timed([&] { mapa.vyber_objekt(cell->stred.x, cell->stred.y); });
        select(placeAt(1000 + 97 * round));
        const double removal = timed([&] { mapa.vymaz_objekt(); });
        const TPoint replaced = placeAt(5000 + 89 * round);
        select(replaced);
        const double replacement = timed([&] { mapa.vyber_objekt(replaced.x, replaced.y); });
        mapa.zrus_vyber();

        state.SetIterationTime(median3(recolour, removal, replacement));
        recolourSeconds += recolour;
        deleteSeconds += removal;
        replaceSeconds += replacement;
    }
    TForm::ModalAnswer = nullptr;
    const double n = double(state.iterations());
    state.counters["recolour_ms"] = recolourSeconds * 1000 / n;
    state.counters["delete_ms"] = deleteSeconds * 1000 / n;
    state.counters["replace_ms"] = replaceSeconds * 1000 / n;
}

// Keeps the medians of every benchmark, by name, for the summary lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Median& m = medians[run.run_name.function_name];
                m.ms = run.GetAdjustedRealTime();
                for (const auto& [name, counter] : run.counters)
                    m.counters[name] = counter.value;
            }
    }

    struct Median {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Median> medians;
};

template <class Fn>
void add(const std::string& name, Fn fn, const Case& c, int iterations, bool manual = false)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [fn, c](benchmark::State& s) { fn(s, c); });
    b->Unit(benchmark::kMillisecond)->Iterations(iterations)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
    if (manual)
        b->UseManualTime();
}

} // namespace

int main(int argc, char** argv)
{
    bool h16 = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--h16")
            h16 = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    TApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    MistoDlg = new TMistoDlg;
    HexDlg = new THexDlg;

    const Case small{"100x100_h30", 100, 100, 30};
    const Case large8{"999x999_h8", 999, 999, 8};
    const Case large16{"999x999_h16", 999, 999, 16};
    const Case large = h16 ? large16 : large8;
    // Builds and opens go first, while no other map holds the pools: a map freed while another
    // lives leaves its slots to the next map instead of giving them back, which would hide what
    // a map costs.
    for (const Case& c : {small, large})
        add("build_" + c.name, build, c, 1, true);
    add("open_" + large.name, openMap, large, 1, true);
    if (!h16)
        add("open_" + large16.name, openMap, large16, 1, true);
    for (const Case& c : {small, large}) {
        const bool big = c.rows * c.cols > 100000;
        add("redraw_" + c.name, redraw, c, big ? 2 : 100);
        add("fill_" + c.name, fillFloor, c, big ? 2 : 100);
        add("memset_" + c.name, memsetFloor, c, big ? 2 : 100);
        add("save_" + c.name, save, c, 1, true);
    }
    if (!h16)
        add("memset_" + large16.name, memsetFloor, large16, 2);
    add("edit_" + large16.name, edit, large16, 1, true);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    built().clear();
    benchmark::Shutdown();

    auto ms = [&](const std::string& name) { return reporter.medians[name].ms; };
    auto counter = [&](const std::string& name, const std::string& key) {
        auto& counters = reporter.medians[name].counters;
        return counters.count(key) ? counters[key] : 0.0;
    };
    auto over = [&](const std::string& ours, const std::string& floor) {
        const double f = ms(floor);
        return f > 0 ? ms(ours) / f : 0.0;
    };
    auto saveRatio = [&](const Case& c) {
        const double f = counter("save_" + c.name, "write_ms");
        return f > 0 ? ms("save_" + c.name) / f : 0.0;
    };
    for (const Case& c : {small, large})
        std::printf("# %s: redraw %.2f ms (fill %.2f, memset %.2f), save %.2f ms (write %.2f), build %.1f ms, "
                    "free %.1f ms, %.1f bytes/cell\n",
                    c.name.c_str(), ms("redraw_" + c.name), ms("fill_" + c.name), ms("memset_" + c.name),
                    ms("save_" + c.name), counter("save_" + c.name, "write_ms"), ms("build_" + c.name),
                    counter("build_" + c.name, "free_ms"), counter("build_" + c.name, "bytes_per_cell"));
    const std::string e = "edit_" + large16.name;
    std::printf("# %s: open %.1f ms, memset %.2f ms, edit %.2f ms (recolour %.2f, delete %.2f, replace %.2f)\n",
                large16.name.c_str(), ms("open_" + large16.name), ms("memset_" + large16.name), ms(e),
                counter(e, "recolour_ms"), counter(e, "delete_ms"), counter(e, "replace_ms"));
    std::printf("redraw_ratio_%s %.2f\n", small.name.c_str(), over("redraw_" + small.name, "fill_" + small.name));
    std::printf("redraw_ratio_%s %.2f\n", large.name.c_str(), over("redraw_" + large.name, "fill_" + large.name));
    std::printf("save_ratio_%s %.2f\n", small.name.c_str(), saveRatio(small));
    std::printf("save_ratio_%s %.2f\n", large.name.c_str(), saveRatio(large));
    std::printf("bytes_per_cell_%s %.0f\n", large.name.c_str(), counter("build_" + large.name, "bytes_per_cell"));
    std::printf("build_ms_%s %.0f\n", large.name.c_str(), ms("build_" + large.name));
    std::printf("redraw_memset_ratio_%s %.2f\n", large.name.c_str(),
                over("redraw_" + large.name, "memset_" + large.name));
    std::printf("edit_ratio_%s %.3f\n", large16.name.c_str(), over(e, "memset_" + large16.name));
    std::printf("open_ratio_%s %.2f\n", large16.name.c_str(), over("open_" + large16.name, "memset_" + large16.name));
    std::printf("rss_per_cell_%s %.0f\n", large.name.c_str(), counter("open_" + large.name, "rss_per_cell"));
    std::fflush(stdout);
    PrintSearchRatio();
    PrintOpenColdRatio();
    return 0;
}
