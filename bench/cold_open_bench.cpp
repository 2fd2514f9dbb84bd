// Opening the height-16 map after the machine has been idle a few seconds, against a first
// touch, after the same pause, of as many freshly mapped bytes in ordinary pages as the open
// leaves resident: what a user who pauses before opening waits for.

#include "bench/bench.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <thread>

namespace {

constexpr int kColdPairs = 7;
// Long enough for memory given back to be handed on by the system, as it is when a user pauses.
constexpr auto kIdle = std::chrono::seconds(3);

void idle()
{
    malloc_trim(0);
    std::this_thread::sleep_for(kIdle);
}

// The open alone, without the close that follows; the bytes it left resident.
double open(const Case& c, double& seconds)
{
    const double before = ResidentBytes();
    std::unique_ptr<Window> w;
    seconds = Seconds([&] { w = OpenMap(c, Look::kBare); });
    return ResidentBytes() - before;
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
    const double s = Since(start);
    munmap(block, bytes);
    return s;
}

// Open and floor take turns at going first, each after its own pause.
void openCold(const Case& c, std::vector<Line>& lines)
{
    double seconds = 0;
    double bytes = open(c, seconds);
    std::vector<double> ratios, opens, floors;
    for (int k = 0; k < kColdPairs; ++k) {
        double ours = 0, floor = 0;
        for (int turn = 0; turn < 2; ++turn) {
            idle();
            if ((turn == 0) == (k % 2 == 0))
                bytes = open(c, ours);
            else
                floor = firstTouch(std::size_t(bytes));
        }
        if (floor > 0)
            ratios.push_back(ours / floor);
        opens.push_back(ours);
        floors.push_back(floor);
    }
    std::printf("# %s open after %llds idle: %.0f ms, first touch of %.0f MB %.0f ms\n", c.name.c_str(),
                static_cast<long long>(kIdle.count()), Median(opens) * 1000, bytes / 1e6, Median(floors) * 1000);
    lines.push_back({150, "open_cold_ratio_" + c.name, Median(ratios), 2});
}

const bool added
    = AddPart(150, "open_cold", [](const Sizes& sizes, std::vector<Line>& lines) { openCold(sizes.large16, lines); });

} // namespace
