#include "threads/drawing_threads.h"

#include <QSemaphore>
#include <QThreadPool>

namespace {

// Enough for the drawing's stripes, which keep small buffers on the stack.
constexpr uint kStack = 512 * 1024;

} // namespace

bool TDrawingThreads::Start(QThreadPool& pool, int milliseconds)
{
    pool.setExpiryTimeout(-1);
    pool.setStackSize(kStack);
    const int count = pool.maxThreadCount();
    // Each task holds its thread until all have begun, so each needs a thread of its own.
    struct Gate {
        QSemaphore begun, go, done;
    };
    auto* gate = new Gate;
    for (int i = 0; i < count; ++i) {
        pool.start([gate] {
            gate->begun.release();
            gate->go.acquire();
            gate->done.release();
        });
    }
    if (!gate->begun.tryAcquire(count, milliseconds)) {
        // A task that never runs still refers to the gate, so it stays.
        gate->go.release(count);
        return false;
    }
    gate->go.release(count);
    gate->done.acquire(count);
    delete gate;
    return true;
}
