// Full redraws through the map window's canvas and listener, against one QImage::fill and one
// memset of the same picture, the redraw and its floor taking turns.

#include "bench/bench.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sched.h>
#include <string>

namespace {

// A sample is this many redraws, or floors, in a row.
int repeats(const Case& c) { return c.rows * c.cols > 100000 ? 2 : 100; }

double redraws(Window& w, int n)
{
    return Seconds([&] {
        for (int i = 0; i < n; ++i)
            Redraw(w);
    });
}

double fills(Window& w, int n)
{
    return Seconds([&] {
        for (int i = 0; i < n; ++i) {
            w.picture().fill(Qt::white);
            benchmark::DoNotOptimize(w.picture().constBits());
        }
    });
}

double memsets(Window& w, int n)
{
    return Seconds([&] {
        for (int i = 0; i < n; ++i)
            MemsetFloor(w);
    });
}

void measure(const Case& c, std::vector<Line>& lines, int fillRank, int memsetRank)
{
    auto w = OpenMap(c, Look::kPlaces);
    const int n = repeats(c);
    const Paired fill = Pairs(
        kPairs, [&] { return redraws(*w, n); }, [&] { return fills(*w, n); });
    const Paired set = Pairs(
        kPairs, [&] { return redraws(*w, n); }, [&] { return memsets(*w, n); });
    std::printf("# %s: redraw %.2f ms (fill %.2f), redraw %.2f ms (memset %.2f)\n", c.name.c_str(),
                fill.ours * 1000 / n, fill.floor * 1000 / n, set.ours * 1000 / n, set.floor * 1000 / n);
    lines.push_back({fillRank, "redraw_ratio_" + c.name, fill.ratio, 2});
    if (memsetRank > 0)
        lines.push_back({memsetRank, "redraw_memset_ratio_" + c.name, set.ratio, 2});
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every thread of the process, the drawing lanes' among them, kept to those CPUs.
void pinProcess(const cpu_set_t& cpus)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* task = readdir(tasks))
        if (task->d_name[0] != '.')
            sched_setaffinity(pid_t(std::atoi(task->d_name)), sizeof cpus, &cpus);
    closedir(tasks);
}

// The painted map redrawn with the process on the CPU it runs on, the map opened there so that
// it draws on one lane; the wall time against a memset on that CPU, and the CPU time of a redraw
// on all lanes against one lane's.
void oneCore(const Case& c, std::vector<Line>& lines)
{
    cpu_set_t all;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return;
    std::vector<double> cpuAll, cpuOne;
    auto cpuOf = [](Window& w, std::vector<double>& into) {
        const double start = cpuSeconds();
        Redraw(w);
        into.push_back(cpuSeconds() - start);
    };
    {
        auto w = OpenMap(c, Look::kPainted);
        for (int i = 0; i < kPairs; ++i)
            cpuOf(*w, cpuAll);
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    pinProcess(one);
    {
        auto w = OpenMap(c, Look::kPainted);
        const Paired p = Pairs(
            kPairs, [&] { return redraws(*w, 1); }, [&] { return memsets(*w, 1); });
        for (int i = 0; i < kPairs; ++i)
            cpuOf(*w, cpuOne);
        std::printf("# %s painted on one CPU: redraw %.2f ms (memset %.2f); CPU of a redraw %.2f ms on all lanes, "
                    "%.2f ms on one\n",
                    c.name.c_str(), p.ours * 1000, p.floor * 1000, Median(cpuAll) * 1000, Median(cpuOne) * 1000);
        lines.push_back({134, "redraw_memset_ratio_" + c.name + "_painted_1core", p.ratio, 2});
    }
    pinProcess(all);
    lines.push_back({136, "redraw_cpu_ratio_" + c.name + "_painted", Median(cpuAll) / Median(cpuOne), 2});
}

// The maps users paint, always of height 8; TESSARK_BENCH_LOOK=terrain (colours, painted, places,
// 1core) measures only that one, for a profiler.
void painted(std::vector<Line>& lines)
{
    const Case c{"999x999_h8", 999, 999, 8};
    const struct {
        Look look;
        const char* name;
        int rank;
    } looks[] = {{Look::kTerrain, "terrain", 110},
                 {Look::kColours, "colours", 120},
                 {Look::kPainted, "painted", 130},
                 {Look::kLabelled, "places", 135}};
    const char* only = std::getenv("TESSARK_BENCH_LOOK");
    for (const auto& look : looks) {
        if (only && std::string(only) != look.name)
            continue;
        auto w = OpenMap(c, look.look);
        const Paired p = Pairs(
            kPairs, [&] { return redraws(*w, 1); }, [&] { return memsets(*w, 1); });
        std::printf("# %s %s: redraw %.2f ms (memset %.2f)\n", c.name.c_str(), look.name, p.ours * 1000,
                    p.floor * 1000);
        lines.push_back({look.rank, "redraw_memset_ratio_" + c.name + "_" + look.name, p.ratio, 2});
    }
    if (!only || std::string(only) == "1core")
        oneCore(c, lines);
}

const bool added = AddPart(30, "redraw", [](const Sizes& sizes, std::vector<Line>& lines) {
    measure(sizes.small, lines, 10, 0);
    measure(sizes.large, lines, 20, 70);
});
const bool addedPainted = AddPart(31, "painted", [](const Sizes&, std::vector<Line>& lines) { painted(lines); });

} // namespace
