#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>

// Keeps count of the memory this process gave back moments ago, which the system still holds
// in whole huge pages ready to reuse. A big block that this memory covers may ask for huge
// pages and have them at once; any other is better off in ordinary pages.
class TRecentRelease {
public:
    using Clock = std::chrono::steady_clock;
    // Memory given back longer ago than this may have been handed on, or broken up by others.
    static constexpr Clock::duration kFresh = std::chrono::seconds(1);

    void Released(std::size_t bytes, Clock::time_point now);
    // Whether memory given back since kFresh before now covers the bytes; if so they are
    // counted as reused.
    bool Take(std::size_t bytes, Clock::time_point now);

private:
    std::mutex mutex_;
    std::size_t bytes_ = 0;
    // The last release; the count lapses kFresh after it.
    Clock::time_point last_;
};
