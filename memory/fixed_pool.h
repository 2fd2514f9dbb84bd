#pragma once

#include <cstddef>

// Hands out slots of one size from large blocks, so that millions of small objects cost their
// own size and not the general allocator's minimum chunk. When its last slot is given back it
// returns every block, so a closed map leaves nothing behind. Under the address sanitizer a
// slot not handed out is poisoned, so that a use after release is caught. One thread only.
class TFixedPool {
public:
    constexpr explicit TFixedPool(std::size_t slot_size)
        : slot_((slot_size < sizeof(void*) ? sizeof(void*) : slot_size + sizeof(void*) - 1) / sizeof(void*)
                * sizeof(void*))
    {}

    // Sizes other than the pool's (a derived class) go to the general allocator.
    void* Allocate(std::size_t size);
    void Release(void* p, std::size_t size) noexcept;
    // Makes sure the next count slots need no new block, taking what is missing in one large
    // block brought in at once, so that a big map's objects come in a call per pool. Where the
    // system cannot give the room, slots come block by block as before.
    void Reserve(std::size_t count) noexcept;

    std::size_t Live() const { return live_; }
    // Bytes of the blocks the pool holds.
    std::size_t Reserved() const { return reserved_; }

private:
    void grow();
    void releaseAll() noexcept;

    std::size_t slot_;
    void* free_ = nullptr;
    void* blocks_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t block_bytes_ = 0;
    std::size_t live_ = 0;
    std::size_t free_count_ = 0;
    std::size_t reserved_ = 0;
};
