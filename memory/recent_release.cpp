/*
 * Keeps a mutex-guarded byte total that releases raise, successful takes lower and a long pause
 * clears.
 */
#include "memory/recent_release.h"

void TRecentRelease::Released(std::size_t bytes, Clock::time_point now)
{
    const std::lock_guard lock(mutex_);
    if (now - last_ > kFresh)
        bytes_ = 0;
    bytes_ += bytes;
    // Renews the time for older bytes too.
    last_ = now;
}

bool TRecentRelease::Take(std::size_t bytes, Clock::time_point now)
{
    const std::lock_guard lock(mutex_);
    if (now - last_ > kFresh)
        bytes_ = 0;
    if (bytes_ < bytes)
        return false;
    bytes_ -= bytes;
    return true;
}
