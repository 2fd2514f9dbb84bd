#pragma once

#include <functional>

// Shares the bands of one copying out among a few threads of its own, the calling thread
// taking its share too, and returns when every band is done. The threads are started at the
// first copying that wants them and kept; one that cannot be started only leaves more bands
// to the others.
class TBandWorkers {
public:
    // The most threads that work on one copying, the caller included.
    static int Lanes();
    // work(band, lane) for every band 0 .. bands - 1, each once; lane 0 is the caller's, and no
    // two bands run on one lane at once. work throws nothing.
    static void Run(int bands, int lanes, const std::function<void(int band, int lane)>& work);
};
