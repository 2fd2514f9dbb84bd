#include "graphics/band_workers.h"

#include "tests/out_of_memory_fixture.h"
#include "tests/within_seconds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The bands of a copying are shared among threads; each band is worked once, no lane works two
// at once, and a thread or memory that cannot be had only leaves more to the caller.

namespace {

struct Tally {
    explicit Tally(int bands, int laneCount) : worked(std::size_t(bands)), busy(std::size_t(laneCount)) {}

    void work(int band, int lane)
    {
        if (busy[std::size_t(lane)].exchange(true))
            clash = true;
        worked[std::size_t(band)].fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        busy[std::size_t(lane)] = false;
        lanes.fetch_or(1u << lane);
    }
    bool everyBandOnce() const
    {
        for (const auto& w : worked)
            if (w != 1)
                return false;
        return true;
    }

    std::vector<std::atomic<int>> worked;
    std::vector<std::atomic<bool>> busy;
    std::atomic<bool> clash = false;
    // Bit l is set when lane l worked a band.
    std::atomic<unsigned> lanes = 0;
};

TEST(BandWorkers, EveryBandIsWorkedOnceAndNoLaneWorksTwoAtOnce)
{
    const struct {
        int bands, lanes;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {250, 4}, {250, 1}, {1000, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bands) + " bands, " + std::to_string(c.lanes) + " lanes");
        Tally tally(c.bands, std::max(c.lanes, 1));
        TBandWorkers::Run(c.bands, c.lanes, [&](int band, int lane) { tally.work(band, lane); });
        EXPECT_TRUE(tally.everyBandOnce());
        EXPECT_FALSE(tally.clash);
        EXPECT_LT(tally.lanes.load(), 1u << std::min(c.lanes, c.bands));
    }
}

// With no thread to be had the caller works every band itself; threads come once they can be
// made again.
TEST(BandWorkers, WithoutThreadsTheCallerWorksEveryBandAndThreadsComeLater)
{
    within_seconds(60, [] {
        thread_seam::refuse = true;
        Tally starved(200, 4);
        TBandWorkers::Run(200, 4, [&](int band, int lane) { starved.work(band, lane); });
        thread_seam::refuse = false;
        EXPECT_TRUE(starved.everyBandOnce());
        Tally later(400, 4);
        TBandWorkers::Run(400, 4, [&](int band, int lane) { later.work(band, lane); });
        EXPECT_TRUE(later.everyBandOnce());
        EXPECT_GT(later.lanes.load(), 1u);
    });
}

// With no memory to be had the caller works every band itself, and nothing is thrown.
TEST_F(OutOfMemoryTest, WithoutMemoryTheBandWorkersCallerWorksEveryBand)
{
    Tally tally(300, 4);
    {
        const seam::Disarm disarm;
        seam::arm(1, true);
        TBandWorkers::Run(300, 4, [&](int band, int lane) { tally.work(band, lane); });
    }
    EXPECT_TRUE(seam::fired);
    EXPECT_TRUE(tally.everyBandOnce());
    EXPECT_EQ(tally.lanes.load(), 1u);
}

} // namespace
