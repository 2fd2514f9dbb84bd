#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// A rectangle by its edges; Right and Bottom lie just outside it.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
        : Left(l), Top(t), Right(r), Bottom(b)
    {}
    friend constexpr bool operator==(const TRect&, const TRect&) = default;

    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr std::int64_t Area() const
    {
        return IsEmpty() ? 0 : (std::int64_t(Right) - Left) * (std::int64_t(Bottom) - Top);
    }
};

// The rectangle with these edges, each brought into the range of a 32-bit coordinate.
constexpr TRect SaturatedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return TRect(std::int32_t(std::clamp(left, lo, hi)), std::int32_t(std::clamp(top, lo, hi)),
                 std::int32_t(std::clamp(right, lo, hi)), std::int32_t(std::clamp(bottom, lo, hi)));
}

// The common part of two rectangles; empty when they do not meet.
constexpr TRect Intersection(const TRect& a, const TRect& b)
{
    const TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom));
    return r.IsEmpty() ? TRect() : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr TRect Union(const TRect& a, const TRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
}

constexpr bool Contains(const TRect& outer, const TRect& inner)
{
    return inner.IsEmpty()
        || (outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right
            && inner.Bottom <= outer.Bottom);
}
