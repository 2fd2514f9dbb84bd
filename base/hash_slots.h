#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where items kept in the caller's own list are found by a hash of their key: open addressing
// over a power of two of slots, each an item's hash and its index, so a look-up reads one slot
// and the one item whose hash matches, and builds nothing. The caller compares the keys.
class THashSlots {
public:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // Where an item was found for a caller that asks for the same one again and again, kept by
    // that caller; stale after the slots are cleared.
    struct Hint {
        std::uint32_t index = kNone;
        std::uint32_t generation = 0;
    };

    // The hint's index when it is of these slots as they are and same(index) holds, kNone
    // otherwise: no hash and no slot is read.
    template <class Same>
    std::uint32_t Hinted(const Hint* hint, Same same) const
    {
        return hint && hint->generation == generation_ && hint->index < size_ && same(hint->index) ? hint->index
                                                                                                   : kNone;
    }

    // The index of the item with that hash for which same(index) holds, kNone when there is none;
    // a hint, when given, then points to it.
    template <class Same>
    std::uint32_t Find(std::uint64_t hash, Same same, Hint* hint = nullptr) const
    {
        if (slots_.empty())
            return kNone;
        const std::uint32_t h = fold(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const Slot& s = slots_[at];
            if (s.index == kNone)
                return kNone;
            if (s.hash == h && same(s.index)) {
                if (hint)
                    *hint = Hint{s.index, generation_};
                return s.index;
            }
        }
    }
    // An item with that hash is at index, where a hint, when given, then points; the slots grow
    // to keep at least half of them empty.
    void Add(std::uint64_t hash, std::uint32_t index, Hint* hint = nullptr)
    {
        if (2 * (size_ + 1) > slots_.size())
            grow();
        put(fold(hash), index);
        ++size_;
        if (hint)
            *hint = Hint{index, generation_};
    }
    void Clear()
    {
        slots_.assign(slots_.size(), Slot{});
        size_ = 0;
        ++generation_;
    }
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = kNone;
    };

    static std::uint32_t fold(std::uint64_t hash) { return std::uint32_t(hash ^ hash >> 32); }
    void put(std::uint32_t h, std::uint32_t index)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = h & mask;
        while (slots_[at].index != kNone)
            at = (at + 1) & mask;
        slots_[at] = Slot{h, index};
    }
    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.index != kNone)
                put(s.hash, s.index);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::uint32_t generation_ = 0;
};
