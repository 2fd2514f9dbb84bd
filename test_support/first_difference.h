#pragma once

#include <QImage>

#include <string>

// Names the first pixel where two pictures differ, or gives "" when they are the same, so that
// a failure shows where to look.
inline std::string firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual == expected)
        return "";
    if (actual.size() != expected.size())
        return "different sizes";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(actual.pixel(x, y))
                    + " instead of " + std::to_string(expected.pixel(x, y));
    return "";
}
