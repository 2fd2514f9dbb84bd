/*
 * Runs THashSlots through its cycle of use: look a key up, find it absent, append it to a vector,
 * then add its hash with its index there. The slots get only hashes and indices, so the test
 * supplies equality as a callback that reads the vector. Each hash function starts with fresh
 * slots and ends with a clear and a reuse.
 */
#include "base/hash_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Keys whose hashes collide in every slot, in the low bits only, or not at all: each is found as
// itself, however many came before it and however often the slots grew.
TEST(HashSlots, EveryKeyIsFoundAsItselfWhateverItsHashSharesWithOthersAndAfterTheSlotsGrow)
{
    const struct {
        const char* name;
        std::uint64_t (*hash)(std::uint32_t key);
    } cases[] = {{"one hash for all", [](std::uint32_t) { return std::uint64_t(7); }},
                 {"same low bits", [](std::uint32_t k) { return std::uint64_t(k) << 40; }},
                 {"folded halves equal", [](std::uint32_t k) { return (std::uint64_t(k) << 32) | k; }},
                 {"distinct", [](std::uint32_t k) { return std::uint64_t(std::uint64_t(k) * 0x9E3779B97F4A7C15u); }}};
    for (const auto& c : cases) {
        THashSlots slots;
        std::vector<std::uint32_t> keys;
        for (std::uint32_t k = 0; k < 300; ++k) {
            // Keys run 5, 18, 31 and so on, never equal to their own index, so mixing the two up
            // would show.
            const std::uint32_t key = k * 13 + 5;
            auto same = [&](std::uint32_t i) { return keys[i] == key; };
            ASSERT_EQ(slots.Find(c.hash(key), same), THashSlots::kNone) << c.name << " " << key;
            keys.push_back(key);
            slots.Add(c.hash(key), std::uint32_t(keys.size() - 1));
        }
        EXPECT_EQ(slots.Size(), keys.size()) << c.name;
        for (std::uint32_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(slots.Find(c.hash(keys[i]), [&](std::uint32_t j) { return keys[j] == keys[i]; }), i) << c.name;
        slots.Clear();
        // The callback accepts any index, so a single slot left filled under this hash would count
        // as a hit.
        EXPECT_EQ(slots.Find(c.hash(keys[0]), [](std::uint32_t) { return true; }), THashSlots::kNone) << c.name;
        slots.Add(c.hash(keys[0]), 0);
        EXPECT_EQ(slots.Find(c.hash(keys[0]), [](std::uint32_t j) { return j == 0; }), 0u) << c.name;
    }
}

} // namespace
