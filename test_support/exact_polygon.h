#pragma once

#include "base/point.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

// Where a filled polygon's pixels must lie, from exact geometry: a pixel whose centre is clear of
// every edge holds the fill exactly when that centre lies inside (even-odd, as the platform
// fills) and the background otherwise; only pixels on an edge may hold the outline.
struct PolygonCheck {
    int wrong = 0;
    std::string first;
};

inline PolygonCheck CheckPolygon(const QImage& image, const TPoint* points, int count, QRgb fill,
                                 QRgb background = qRgb(255, 255, 255))
{
    constexpr long double kClear = 1.25L;
    PolygonCheck result;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const long double cx = px + 0.5L, cy = py + 0.5L;
            bool inside = false;
            long double nearest = 1e30L;
            for (int i = 0, j = count - 1; i < count; j = i++) {
                const long double ax = points[j].x, ay = points[j].y, bx = points[i].x, by = points[i].y;
                if ((by > cy) != (ay > cy) && cx < ax + (cy - ay) * (bx - ax) / (by - ay))
                    inside = !inside;
                const long double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
                long double t = length2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / length2 : 0;
                t = std::clamp(t, 0.0L, 1.0L);
                nearest = std::min(nearest, std::hypot(ax + t * dx - cx, ay + t * dy - cy));
            }
            const QRgb got = image.pixel(px, py) | 0xFF000000u;
            if (nearest > kClear && got != (inside ? fill : background) && result.wrong++ == 0)
                result.first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") should be "
                    + (inside ? "filled" : "background");
        }
    return result;
}
