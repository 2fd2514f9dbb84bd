/*
 * Checks the parallel loop by counting, with atomics, what each band and lane did in a run, then
 * comparing the tallies with what was asked. Tests that depend on how many threads exist run their
 * body in a child process, because threads once started are kept and would carry over from earlier
 * tests.
 */
#include "threads/parallel_for.h"

#include "test_support/address_space.h"
#include "test_support/page_seams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Tally {
    explicit Tally(int bands, int lanes) : done(std::size_t(bands)), busy(std::size_t(lanes)) {}
    std::vector<std::atomic<int>> done;
    std::vector<std::atomic<int>> busy;
    std::atomic<int> overlapping{0};
    std::atomic<int> highest_lane{0};
};

// Runs bands on lanes, counting what each band and lane did.
std::unique_ptr<Tally> run(int bands, int lanes)
{
    // The work may refer to the tally because Run returns only after the last piece's call has
    // ended; a thread waking later claims no piece.
    auto tally = std::make_unique<Tally>(bands, lanes);
    TParallelFor::Run(bands, lanes, [&t = *tally](int band, int lane) {
        if (t.busy[std::size_t(lane)].fetch_add(1) != 0)
            ++t.overlapping;
        // Raises the maximum without a lock: a failed exchange reloads seen, so with lane 5 and
        // seen 2, another lane storing 4 means a retry, storing 6 ends the loop.
        for (int seen = t.highest_lane; lane > seen && !t.highest_lane.compare_exchange_weak(seen, lane);) {}
        ++t.done[std::size_t(band)];
        t.busy[std::size_t(lane)].fetch_sub(1);
    });
    return tally;
}

::testing::AssertionResult each_band_once(const Tally& t)
{
    for (std::size_t b = 0; b < t.done.size(); ++b)
        if (t.done[b] != 1)
            return ::testing::AssertionFailure() << "band " << b << " was done " << t.done[b] << " times";
    return ::testing::AssertionSuccess();
}

TEST(ParallelFor, DoesEveryPieceOnceWithNoLaneRunningTwoAtOnce)
{
    struct Case {
        int bands, lanes;
    };
    // Seven bands on 100 lanes are cut to 7 lanes, so the highest lane allowed is 6.
    for (const Case c : {Case{1, 8}, Case{5, 1}, Case{100, 3}, Case{2000, TParallelFor::Lanes()}, Case{7, 100}}) {
        SCOPED_TRACE(::testing::Message() << c.bands << " bands on " << c.lanes << " lanes");
        for (int round = 0; round < 20; ++round) {
            const auto t = run(c.bands, c.lanes);
            ASSERT_TRUE(each_band_once(*t));
            EXPECT_EQ(t->overlapping, 0);
            EXPECT_LT(t->highest_lane, std::min(c.bands, c.lanes));
        }
    }
}

// In a process of its own, so that no thread was started before.
void in_a_fresh_process(void (*body)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent sees only the exit code, so failed expectations in the child must be turned into
    // 1.
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ParallelFor, WithFewerThreadsThanAskedTheOthersAndTheCallerDoEveryPiece)
{
    in_a_fresh_process([] {
        // Zero must come first: threads started for 2 would still be there to help.
        for (const int threads : {0, 2}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads to be had");
            const page_seam::Lift lift;
            page_seam::threads_left = threads;
            for (int round = 0; round < 5; ++round) {
                const auto t = run(400, 8);
                EXPECT_TRUE(each_band_once(*t));
                EXPECT_LE(t->highest_lane, threads);
            }
        }
    });
}

// A program under an address space limit needs that space for its pictures.
TEST(ParallelFor, TheirThreadsTakeLittleAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers give every thread room of their own";
#endif
    in_a_fresh_process([] {
        const std::size_t before = address_space();
        ASSERT_GT(before, 0u);
        const auto t = run(400, 8);
        EXPECT_TRUE(each_band_once(*t));
        // Seven helpers with 256 KB stacks take under 2 MB; a single default 8 MB stack would
        // already fail this.
        EXPECT_LT(address_space() - before, std::size_t(8) << 20);
    });
}

} // namespace
