#pragma once

#include <cstddef>

// Hands out slots of one size from large blocks, so that millions of small objects cost their
// own size and not the general allocator's minimum chunk. When its last slot is given back it
// returns every block, so a closed map leaves nothing behind. One thread only.
class TFixedPool {
public:
    constexpr explicit TFixedPool(std::size_t slot_size)
        : slot_((slot_size < sizeof(void*) ? sizeof(void*) : slot_size + sizeof(void*) - 1)
                / sizeof(void*) * sizeof(void*))
    {
    }

    // Sizes other than the pool's (a derived class) go to the general allocator.
    void* Allocate(std::size_t size);
    void Release(void* p, std::size_t size) noexcept;

    std::size_t Live() const { return live_; }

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
};
