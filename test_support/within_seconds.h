#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

// Ends the process with a report when the body has not returned in time: a drawing that waits
// for a thread which never comes would otherwise hang the suite.
inline void within_seconds(int seconds, const std::function<void()>& body)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
            std::fputs("the drawing waits for a thread that was never created\n", stderr);
            std::_Exit(1);
        }
    });
    body();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}
