// Measures the editor's own code on its largest maps against floors on the same bitmap: a full
// redraw against one QImage::fill, saving against a plain write of as many bytes to the same
// folder, and the memory and time of building a map. Ratios come from medians of one run.
//
//   tessark_bench [--h16] [benchmark flags]
//
// --h16 measures the large case with hexes of height 16 instead of 8.

#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "platform/bitmap.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRepetitions = 9;

struct Case {
    std::string name;
    int rows, cols, height;
};

// A built map on a bitmap of its own size, with a place on every tenth cell, half towns,
// half towers, as the editor would hold it.
struct Built {
    TBitmap bitmap;
    std::unique_ptr<mapa_t> mapa;

    explicit Built(const Case& c)
    {
        const hex_t vzor(0, 0, c.height);
        mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
        int i = 0;
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi, ++i)
            if (i % 10 == 0)
                mapa->mista.pridej(new misto_t(n->objekt->stred, 20, 20, (i / 10) % 2 ? vez : mesto,
                                               clMaroon, clMaroon, "", 0, bez_popisku));
        bitmap.SetHeight(mapa->vyska_v_pixelech());
        bitmap.SetWidth(mapa->sirka_v_pixelech());
        mapa->kresli(bitmap.GetCanvas());
        bitmap.Image();
    }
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
    Built& b = builtFor(c);
    // The bitmap's own picture: it is not shared, so fill writes it in place.
    QImage& image = const_cast<QImage&>(b.bitmap.Image());
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The floor is a plain write of as many bytes as the saved file to the same folder, made in the
// same iteration, so that both meet the same state of the disk cache.
void save(benchmark::State& state, const Case& c)
{
    Built& b = builtFor(c);
    const QString path = folder().filePath("map.bmp"), plain = folder().filePath("plain.bin");
    b.bitmap.SaveToFile(FromQString(path));
    const qint64 bytes = QFileInfo(path).size();
    const std::vector<char> data(std::size_t(bytes), 'x');
    double writeSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        b.bitmap.SaveToFile(FromQString(path));
        state.SetIterationTime(since(start));
        start = std::chrono::steady_clock::now();
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data.data(), bytes) != bytes) {
            state.SkipWithError("plain write failed");
            return;
        }
        file.close();
        writeSeconds += since(start);
    }
    state.counters["write_ms"] = writeSeconds * 1000 / double(state.iterations());
    state.counters["file_bytes"] = double(bytes);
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
    QGuiApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    const Case small{"100x100_h30", 100, 100, 30};
    const Case large = h16 ? Case{"999x999_h16", 999, 999, 16} : Case{"999x999_h8", 999, 999, 8};
    // Builds go first, while no other map holds the pools: a map freed while another lives leaves
    // its slots to the next map instead of giving them back, which would hide what a map costs.
    for (const Case& c : {small, large})
        add("build_" + c.name, build, c, 1, true);
    for (const Case& c : {small, large}) {
        const bool big = c.rows * c.cols > 100000;
        add("redraw_" + c.name, redraw, c, big ? 2 : 100);
        add("fill_" + c.name, fillFloor, c, big ? 2 : 100);
        add("save_" + c.name, save, c, 1, true);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    built().clear();
    benchmark::Shutdown();

    auto ms = [&](const std::string& name) { return reporter.medians[name].ms; };
    auto counter = [&](const std::string& name, const std::string& key) {
        auto& counters = reporter.medians[name].counters;
        return counters.count(key) ? counters[key] : 0.0;
    };
    auto ratio = [&](const std::string& ours, const std::string& floor, const Case& c) {
        const double f = ms(floor + "_" + c.name);
        return f > 0 ? ms(ours + "_" + c.name) / f : 0.0;
    };
    auto saveRatio = [&](const Case& c) {
        const double f = counter("save_" + c.name, "write_ms");
        return f > 0 ? ms("save_" + c.name) / f : 0.0;
    };
    const auto& largeBuild = reporter.medians["build_" + large.name];
    for (const Case& c : {small, large})
        std::printf("# %s: redraw %.2f ms (fill %.2f), save %.2f ms (write %.2f), build %.1f ms, free %.1f ms, "
                    "%.1f bytes/cell\n",
                    c.name.c_str(), ms("redraw_" + c.name), ms("fill_" + c.name), ms("save_" + c.name),
                    counter("save_" + c.name, "write_ms"), ms("build_" + c.name),
                    counter("build_" + c.name, "free_ms"), counter("build_" + c.name, "bytes_per_cell"));
    std::printf("redraw_ratio_%s %.2f\n", small.name.c_str(), ratio("redraw", "fill", small));
    std::printf("redraw_ratio_%s %.2f\n", large.name.c_str(), ratio("redraw", "fill", large));
    std::printf("save_ratio_%s %.2f\n", small.name.c_str(), saveRatio(small));
    std::printf("save_ratio_%s %.2f\n", large.name.c_str(), saveRatio(large));
    std::printf("bytes_per_cell_%s %.0f\n", large.name.c_str(), counter("build_" + large.name, "bytes_per_cell"));
    std::printf("build_ms_%s %.0f\n", large.name.c_str(), largeBuild.ms);
    return 0;
}
