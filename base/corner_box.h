#pragma once

#include "base/point.h"

#include <algorithm>
#include <cstdint>

// The box of a polygon's corners, both edges included; in 64 bits, so that a side one past a
// corner at the edge of the 32-bit range still fits.
struct TCornerBox {
    std::int64_t left, top, right, bottom;

    // count is at least 1.
    static TCornerBox Of(const TPoint* points, int count)
    {
        TCornerBox b{points[0].x, points[0].y, points[0].x, points[0].y};
        for (int i = 1; i < count; ++i) {
            b.left = std::min<std::int64_t>(b.left, points[i].x);
            b.top = std::min<std::int64_t>(b.top, points[i].y);
            b.right = std::max<std::int64_t>(b.right, points[i].x);
            b.bottom = std::max<std::int64_t>(b.bottom, points[i].y);
        }
        return b;
    }
};
