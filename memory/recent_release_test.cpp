/*
 * Passes made-up times to TRecentRelease, so its window is checked to the millisecond without
 * waiting, first with a new counter per case, then through one counter's sequence of releases and
 * takes.
 */
#include "memory/recent_release.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = TRecentRelease::Clock;
using std::chrono::milliseconds;

// Well past the clock's epoch, where a new counter's last_ stands, so that moment has already
// lapsed.
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);
constexpr std::size_t kMB = std::size_t(1) << 20;

// A big block may take huge pages only when memory as large was given back just before it.
TEST(RecentRelease, CoversABlockOnlyWithMemoryAsLargeGivenBackMomentsBefore)
{
    // A gap of exactly kFresh is still covered, since only a longer one clears the count.
    const struct {
        const char* what;
        std::size_t released, asked;
        Clock::duration after;
        bool covered;
    } cases[] = {
        {"nothing given back", 0, 2 * kMB, milliseconds(0), false},
        {"as much, at once", 900 * kMB, 900 * kMB, milliseconds(0), true},
        {"more, a moment later", 900 * kMB, 2 * kMB, milliseconds(500), true},
        {"less than asked", 2 * kMB, 900 * kMB, milliseconds(0), false},
        {"just within the moment", 4 * kMB, 4 * kMB, TRecentRelease::kFresh, true},
        {"after a pause", 900 * kMB, 2 * kMB, TRecentRelease::kFresh + milliseconds(1), false},
    };
    for (const auto& c : cases) {
        TRecentRelease recent;
        if (c.released)
            recent.Released(c.released, kStart);
        EXPECT_EQ(recent.Take(c.asked, kStart + c.after), c.covered) << c.what;
    }
}

TEST(RecentRelease, CountsWhatWasTakenAsReusedAndForgetsTheRestAfterAPause)
{
    TRecentRelease recent;
    recent.Released(3 * kMB, kStart);
    recent.Released(3 * kMB, kStart + milliseconds(200));
    EXPECT_TRUE(recent.Take(4 * kMB, kStart + milliseconds(300)));
    EXPECT_TRUE(recent.Take(2 * kMB, kStart + milliseconds(300)));
    // The two releases add up to 6 MB, and takes of 4 and 2 leave not one byte.
    EXPECT_FALSE(recent.Take(1, kStart + milliseconds(300)));

    recent.Released(8 * kMB, kStart + milliseconds(400));
    // A later release starts afresh: what lapsed does not add to it.
    recent.Released(kMB, kStart + milliseconds(400) + TRecentRelease::kFresh + milliseconds(1));
    EXPECT_FALSE(recent.Take(2 * kMB, kStart + milliseconds(400) + TRecentRelease::kFresh + milliseconds(2)));
    // The refused take subtracted nothing, so the later 1 MB is still there to cover this one.
    EXPECT_TRUE(recent.Take(kMB, kStart + milliseconds(400) + TRecentRelease::kFresh + milliseconds(2)));
}

} // namespace
