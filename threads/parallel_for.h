#pragma once

#include <functional>

// Shares the pieces of one job out among a few threads of its own, the calling thread taking
// its share too, and returns when every piece is done. The threads are started at the first job
// that wants them and kept; one that cannot be started, or no memory to hand the job over,
// only leaves more pieces to the others or to the caller alone.
class TParallelFor {
public:
    // The most threads that work on one job, the caller included.
    static int Lanes();
    // work(piece, lane) for every piece 0 .. pieces - 1, each once; lane 0 is the caller's, and
    // no two pieces run on one lane at once. work throws nothing.
    static void Run(int pieces, int lanes, const std::function<void(int piece, int lane)>& work) noexcept;
};
