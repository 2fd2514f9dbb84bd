#pragma once

#include <functional>

// Hands the bands of one copying out to the shared thread pool, the calling thread taking its
// share too, and returns when every band is done. A thread that never comes (memory short,
// the pool busy) only leaves more bands to the caller.
class TBandWorkers {
public:
    // The most threads that work on one copying, the caller included.
    static int Lanes();
    // work(band, lane) for every band 0 .. bands - 1, each once; lane 0 is the caller's, and no
    // two bands run on one lane at once.
    static void Run(int bands, int lanes, const std::function<void(int band, int lane)>& work);
};
