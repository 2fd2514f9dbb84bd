#pragma once

class QThreadPool;

// Qt's drawing hands the stripes of a big fill or conversion to a pool of threads and waits for
// them. A thread that cannot be created (memory short) would be waited for forever, so every
// thread the pool may use is started at once and kept for the whole run.
class TDrawingThreads {
public:
    // False when a thread could not be started within the time; the pool is then unusable.
    static bool Start(QThreadPool& pool, int milliseconds = 5000);
};
