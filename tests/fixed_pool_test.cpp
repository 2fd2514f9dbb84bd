#include "graphics/fixed_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A million cells of a big map live in pools; closing the map must hand their memory back.
class FixedPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TFixedPool::Pooled)
            GTEST_SKIP() << "the sanitizer build gives every object its own chunk";
    }

    std::vector<void*> take(TFixedPool& pool, std::size_t count)
    {
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i)
            slots.push_back(pool.Allocate(24));
        return slots;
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

} // namespace
