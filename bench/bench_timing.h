/*
 * Times a callable with the steady clock, which does not follow changes of the system time, and
 * takes the median of such measurements.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Timing shared by the benchmark's own measurements outside the benchmark library.
namespace bench_timing {

inline double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Fn>
double seconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return since(start);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // Sorts its own copy, so the caller's order is kept; an even count averages the middle two.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench_timing
