#include "memory/fixed_pool.h"

#include "memory/huge_pages.h"
#include "test_support/page_seams.h"
#include "test_support/resident_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sanitizer/asan_interface.h>
#include <vector>

namespace {

// A million cells of a big map live in pools; closing the map must hand their memory back.
class FixedPool : public ::testing::Test {
protected:
    std::vector<void*> take(TFixedPool& pool, std::size_t count)
    {
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i)
            slots.push_back(pool.Allocate(24));
        return slots;
    }

    // No two slots share a byte.
    static ::testing::AssertionResult distinct(std::vector<void*> slots)
    {
        std::sort(slots.begin(), slots.end(), std::less<>());
        for (std::size_t i = 1; i < slots.size(); ++i)
            if (static_cast<char*>(slots[i]) - static_cast<char*>(slots[i - 1]) < 24)
                return ::testing::AssertionFailure() << "slots overlap";
        return ::testing::AssertionSuccess();
    }

    // Every page the slots lie on is in memory.
    static ::testing::AssertionResult brought_in(const std::vector<void*>& slots)
    {
        std::vector<std::uintptr_t> pages;
        for (void* p : slots)
            pages.push_back(reinterpret_cast<std::uintptr_t>(p) / kPage * kPage);
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        for (std::uintptr_t page : pages)
            if (count_resident(reinterpret_cast<const void*>(page), kPage) != 1)
                return ::testing::AssertionFailure() << "a page of the slots is not in memory";
        return ::testing::AssertionSuccess();
    }

    static void release(TFixedPool& pool, const std::vector<void*>& slots)
    {
        for (void* p : slots)
            pool.Release(p, 24);
    }
};

TEST_F(FixedPool, GivesEveryBlockBackWhenItsLastSlotReturnsAndStartsAfreshAfter)
{
    TFixedPool pool(24);
    // Enough slots for several of the largest blocks.
    std::vector<void*> slots = take(pool, 400000);
    EXPECT_EQ(pool.Live(), slots.size());
    EXPECT_GE(pool.Reserved(), slots.size() * 24);

    // Any slot still out keeps every block: the others may be reused, none may vanish.
    const std::size_t held = pool.Reserved();
    for (std::size_t i = 1; i < slots.size(); ++i)
        pool.Release(slots[i], 24);
    EXPECT_EQ(pool.Live(), 1u);
    EXPECT_EQ(pool.Reserved(), held);

    pool.Release(slots[0], 24);
    EXPECT_EQ(pool.Live(), 0u);
    EXPECT_EQ(pool.Reserved(), 0u);

    // A new map after the old one builds from new blocks, small ones first.
    std::vector<void*> again = take(pool, 10);
    EXPECT_GT(pool.Reserved(), 0u);
    EXPECT_LT(pool.Reserved(), held);
    for (void* p : again)
        pool.Release(p, 24);
    EXPECT_EQ(pool.Reserved(), 0u);
}

TEST_F(FixedPool, SlotsAreDistinctAndFreedSlotsAreHandedOutAgain)
{
    TFixedPool pool(24);
    std::vector<void*> slots = take(pool, 5000);
    std::vector<char*> sorted(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        sorted[i] = static_cast<char*>(slots[i]);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], 24) << "slots overlap";

    const std::size_t held = pool.Reserved();
    pool.Release(slots[17], 24);
    EXPECT_EQ(pool.Allocate(24), slots[17]);
    EXPECT_EQ(pool.Reserved(), held);
    for (void* p : slots)
        pool.Release(p, 24);
    EXPECT_EQ(pool.Reserved(), 0u);
}

// A map reserves room for its cells before it builds them: they then need no further block,
// whatever slots the pool had free or left in its block in hand, and go back like any others.
TEST_F(FixedPool, ReservedRoomHoldsTheNextSlotsWithoutAnotherBlock)
{
    struct Before {
        const char* name;
        std::size_t taken, given_back;
    };
    const Before befores[]
        = {{"a fresh pool", 0, 0}, {"a few slots out", 10, 0}, {"many slots out, some given back", 300000, 120000}};
    for (const Before& b : befores) {
        SCOPED_TRACE(b.name);
        TFixedPool pool(24);
        std::vector<void*> slots = take(pool, b.taken);
        for (std::size_t i = 0; i < b.given_back; ++i)
            pool.Release(slots[2 * i], 24);
        std::vector<void*> kept;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (i % 2 == 1 || i >= 2 * b.given_back)
                kept.push_back(slots[i]);

        const std::size_t count = 500000;
        const std::size_t before = pool.Reserved();
        pool.Reserve(count);
        const std::size_t held = pool.Reserved();
        EXPECT_GE(held, (kept.size() + count) * 24);
        // No more than the slots still missing take, in whole largest blocks.
        const std::size_t missing = (count - b.given_back) * 24 + 64;
        EXPECT_LE(held - before, (missing + kHugePage - 1) / kHugePage * kHugePage);
        std::vector<void*> more = take(pool, count);
        EXPECT_EQ(pool.Reserved(), held) << "a block was added after the reserve";
        EXPECT_TRUE(brought_in(more));

        // The rest of the reserved room, to its last slot, holds whole slots of its own.
        while (pool.Reserved() == held) {
            more.push_back(pool.Allocate(24));
            std::memset(more.back(), 0x5A, 24);
        }
        more.insert(more.end(), kept.begin(), kept.end());
        EXPECT_TRUE(distinct(more));
        EXPECT_EQ(pool.Live(), more.size());
        release(pool, more);
        EXPECT_EQ(pool.Reserved(), 0u);
    }
}

// Room the pool has, or less than its largest block, takes no block ahead.
TEST_F(FixedPool, ReservingWhatComesAsQuicklyByTheUsualGrowthTakesNoBlock)
{
    TFixedPool pool(24);
    pool.Reserve(1000);
    EXPECT_EQ(pool.Reserved(), 0u);
    std::vector<void*> slots = take(pool, 300000);
    release(pool, std::vector<void*>(slots.begin() + 1, slots.begin() + 200001));
    slots.erase(slots.begin() + 1, slots.begin() + 200001);
    const std::size_t held = pool.Reserved();
    pool.Reserve(200000);
    EXPECT_EQ(pool.Reserved(), held);
    release(pool, slots);
    EXPECT_EQ(pool.Reserved(), 0u);
}

// Room the system cannot give, or whose pages it will not bring in ahead, leaves the pool
// handing out slots as before.
TEST_F(FixedPool, RoomThatCannotBeHadOrBroughtInLeavesSlotsComingAsBefore)
{
    struct Case {
        const char* name;
        std::size_t count;
        bool refuse_populating;
    };
    const Case cases[] = {{"more than the address space", std::size_t(1) << 43, false},
                          {"a size that overflows", std::numeric_limits<std::size_t>::max() / 8, false},
                          {"pages not brought in", 200000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const page_seam::Lift lift;
        TFixedPool pool(24);
        std::vector<void*> slots = take(pool, 10);
        const std::size_t held = pool.Reserved();
        if (c.refuse_populating)
            page_seam::refuse_all_populating();
        pool.Reserve(c.count);
        if (!c.refuse_populating) {
            EXPECT_EQ(pool.Reserved(), held);
        }
        std::vector<void*> more = take(pool, 200000);
        for (void* p : more)
            *static_cast<std::uint64_t*>(p) = reinterpret_cast<std::uintptr_t>(p);
        for (void* p : more)
            ASSERT_EQ(*static_cast<std::uint64_t*>(p), reinterpret_cast<std::uintptr_t>(p));
        more.insert(more.end(), slots.begin(), slots.end());
        EXPECT_TRUE(distinct(more));
        release(pool, more);
        EXPECT_EQ(pool.Reserved(), 0u);
    }
}

// A slot given back, and the rest of a block not yet handed out, is poisoned, in a small block
// and in a reserved one, so that the address sanitizer catches a use after release.
TEST_F(FixedPool, SlotsNotHandedOutArePoisonedUnderTheAddressSanitizer)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build keeps poison";
#else
    for (std::size_t reserve : {std::size_t(0), std::size_t(200000)}) {
        SCOPED_TRACE(reserve ? "a reserved block" : "a small block");
        TFixedPool pool(24);
        pool.Reserve(reserve);
        std::vector<void*> slots = take(pool, 3);
        for (void* p : slots)
            EXPECT_FALSE(__asan_region_is_poisoned(p, 24));
        void* released = slots[1];
        pool.Release(released, 24);
        EXPECT_EQ(__asan_address_is_poisoned(released), 1);
        EXPECT_DEATH(*static_cast<volatile char*>(released) = 1, "use-after-poison");
        const char* after = std::max(static_cast<char*>(slots[0]), static_cast<char*>(slots[2])) + 24;
        EXPECT_EQ(__asan_address_is_poisoned(after), 1);
        EXPECT_EQ(pool.Allocate(24), released);
        EXPECT_FALSE(__asan_region_is_poisoned(released, 24));
        release(pool, slots);
    }
#endif
}

} // namespace
