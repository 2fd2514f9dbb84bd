#pragma once

#include "memory/huge_pages.h"

#include <cstddef>
#include <new>
#include <type_traits>

// Room for a number of plain values, left unset: a large one in fresh memory of its own (see
// MapHugePages), a small one from the general allocator.
template <class T>
class THugeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    THugeArray() = default;
    THugeArray(const THugeArray&) = delete;
    THugeArray& operator=(const THugeArray&) = delete;
    ~THugeArray() { release(); }

    // The old room is given back first, so a failure (bad_alloc) leaves none.
    void Reset(std::size_t count)
    {
        release();
        if (count == 0)
            return;
        const std::size_t bytes = count * sizeof(T);
        void* room = bytes >= kHugePage ? MapHugePages(bytes) : nullptr;
        huge_ = room != nullptr;
        if (!room)
            room = ::operator new(bytes);
        data_ = static_cast<T*>(room);
        size_ = count;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    void release() noexcept
    {
        if (!data_)
            return;
        if (huge_)
            UnmapHugePages(data_, size_ * sizeof(T));
        else
            ::operator delete(data_);
        data_ = nullptr;
        size_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    bool huge_ = false;
};
