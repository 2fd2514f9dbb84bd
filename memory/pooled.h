#pragma once

#include "memory/fixed_pool.h"

#include <cstddef>

// Base of a class whose objects a map holds by the million: they come from a pool of T's exact
// size instead of the general allocator. Derived classes of another size go to the allocator.
template <class T>
class TPooled {
public:
    static void* operator new(std::size_t size) { return pool().Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool().Release(p, size); }
    // Room for count more objects of exactly T (see TFixedPool::Reserve).
    static void Reserve(std::size_t count) noexcept { pool().Reserve(count); }

    friend bool operator==(const TPooled&, const TPooled&) = default;

private:
    static TFixedPool& pool()
    {
        static constinit TFixedPool pool(sizeof(T));
        return pool;
    }
};
