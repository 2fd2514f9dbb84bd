#pragma once

#include <cstdint>

// A pixel position: x to the right, y downwards.
struct TPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(std::int32_t ax, std::int32_t ay) : x(ax), y(ay) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};
