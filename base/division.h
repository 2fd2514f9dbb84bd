#pragma once

#include <concepts>

// Integer division rounded towards minus and plus infinity, where C++ truncates towards zero;
// d is positive.
template <std::integral T>
constexpr T FloorDiv(T n, T d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

template <std::integral T>
constexpr T CeilDiv(T n, T d)
{
    return -FloorDiv<T>(-n, d);
}
