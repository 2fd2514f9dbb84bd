#include "cold_open_bench.h"

#include "bench_timing.h"
#include "graphics/bitmap.h"
#include "model/hex.h"
#include "model/mapa.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPairs = 7;
// Long enough for memory given back to be handed on by the system, as it is when a user pauses.
constexpr auto kIdle = std::chrono::seconds(3);

struct Case {
    const char* name;
    int rows, cols, height;
};

double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

void idle()
{
    malloc_trim(0);
    std::this_thread::sleep_for(kIdle);
}

// What the map window does from the new-map dialog's values to the first full picture, timed
// without the close that follows; the bytes it left resident.
double open(const Case& c, double& seconds)
{
    const double before = residentBytes();
    const auto start = std::chrono::steady_clock::now();
    TBitmap bitmap;
    const hex_t vzor(0, 0, c.height);
    const auto mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
    bitmap.SetHeight(mapa->vyska_v_pixelech());
    bitmap.SetWidth(mapa->sirka_v_pixelech());
    mapa->kresli(bitmap.GetCanvas());
    (void)bitmap.Image().constBits();
    seconds = bench_timing::since(start);
    return residentBytes() - before;
}

// The floor: as many bytes freshly mapped in ordinary pages, each written once.
double firstTouch(std::size_t bytes)
{
    const auto start = std::chrono::steady_clock::now();
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return 0;
    madvise(block, bytes, MADV_NOHUGEPAGE);
    std::memset(block, 0xFF, bytes);
    const double s = bench_timing::since(start);
    munmap(block, bytes);
    return s;
}

// Open and floor take turns at going first, each after its own pause.
void measure(const Case& c)
{
    using bench_timing::median;
    double seconds = 0;
    double bytes = open(c, seconds);
    std::vector<double> ratios, openMs, floorMs;
    for (int k = 0; k < kPairs; ++k) {
        double ours = 0, floor = 0;
        for (int turn = 0; turn < 2; ++turn) {
            idle();
            if ((turn == 0) == (k % 2 == 0)) {
                bytes = open(c, ours);
            } else {
                floor = firstTouch(std::size_t(bytes));
            }
        }
        if (floor > 0)
            ratios.push_back(ours / floor);
        openMs.push_back(ours * 1000);
        floorMs.push_back(floor * 1000);
    }
    std::printf("# %s open after %llds idle: %.0f ms, first touch of %.0f MB %.0f ms\n", c.name,
                static_cast<long long>(kIdle.count()), median(openMs), bytes / 1e6, median(floorMs));
    std::printf("open_cold_ratio_%s %.2f\n", c.name, median(ratios));
}

} // namespace

void PrintOpenColdRatio() { measure(Case{"999x999_h16", 999, 999, 16}); }
