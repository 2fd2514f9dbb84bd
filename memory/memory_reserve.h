#pragma once

#include <cstddef>

// Address space held back from the start, so that when memory runs out the report and the
// windows after it still have room to open and paint: it is let go when an allocation fails and
// taken again once there is room for it and as much beside it.
class TMemoryReserve {
public:
    static constexpr std::size_t kSize = std::size_t(48) << 20;

    TMemoryReserve() = default;
    ~TMemoryReserve();
    TMemoryReserve(const TMemoryReserve&) = delete;
    TMemoryReserve& operator=(const TMemoryReserve&) = delete;

    // Both return whether the reserve is held afterwards.
    bool Take();
    bool TakeAgain();
    void Release() noexcept;
    bool Held() const { return block_ != nullptr; }

    // Whether as much as the reserve could still be had: a picture that leaves less than that
    // would starve the window system's painting.
    static bool RoomLeft();

private:
    void* block_ = nullptr;
};
