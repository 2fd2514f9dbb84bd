#include "threads/parallel_for.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>

namespace {

// More threads than this gain nothing: a job is then bound by memory, not by work.
constexpr int kMaxLanes = 8;
constexpr std::size_t kStack = 256 * 1024;

// One job. A thread that wakes late holds it and touches the caller's work only through a
// piece it claimed, which the caller waits for.
struct Job {
    std::atomic<int> next{0}, done{0}, lane{1};
    int pieces = 0, lanes = 0;
    const std::function<void(int, int)>* work = nullptr;

    void take(int lane_)
    {
        for (int piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            (*work)(piece, lane_);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces)
                done.notify_all();
        }
    }
};

class Threads {
public:
    // Hands job to the threads, starting those still missing; how many there are.
    std::size_t Offer(const std::shared_ptr<Job>& job, std::size_t wanted)
    {
        {
            const std::lock_guard lock(mutex_);
            job_ = job;
            ++generation_;
            // No thread (or no room for one) now: those there are share the work.
            while (started_ < wanted && start())
                ++started_;
        }
        wake_.notify_all();
        return started_;
    }

private:
    bool start()
    {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
            return false;
        pthread_t thread;
        // A job's stack is small; a thread's default would take 8 MB of address space.
        const bool started = pthread_attr_setstacksize(&attributes, kStack) == 0
            && pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0
            && pthread_create(&thread, &attributes, &Threads::run, this) == 0;
        pthread_attr_destroy(&attributes);
        return started;
    }
    static void* run(void* self) { static_cast<Threads*>(self)->serve(); }

    [[noreturn]] void serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                job = job_;
            }
            const int lane = job->lane.fetch_add(1, std::memory_order_relaxed);
            if (lane < job->lanes)
                job->take(lane);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::size_t started_ = 0;
    // The latest job and its count, by which a thread knows it has not seen it yet.
    std::shared_ptr<Job> job_;
    std::uint64_t generation_ = 0;
};

// Never destroyed: the threads wait on it until the process ends, and a child made by fork
// has none of them to stop. Null while there is no memory for it; asked again next time.
Threads* threads() noexcept
{
    try {
        static Threads* const t = new Threads;
        return t;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

int TParallelFor::Lanes() { return std::clamp(QThread::idealThreadCount(), 1, kMaxLanes); }

void TParallelFor::Run(int pieces, int lanes, const std::function<void(int piece, int lane)>& work) noexcept
{
    if (pieces <= 0)
        return;
    const int wanted = std::clamp(lanes, 1, pieces);
    Threads* const helpers = wanted > 1 ? threads() : nullptr;
    std::shared_ptr<Job> job;
    if (helpers) {
        try {
            job = std::make_shared<Job>();
        } catch (const std::bad_alloc&) {}
    }
    // With no one to help, or no memory to hand the job over, the caller does it all.
    if (!job) {
        for (int piece = 0; piece < pieces; ++piece)
            work(piece, 0);
        return;
    }
    job->pieces = pieces;
    job->lanes = wanted;
    job->work = &work;
    helpers->Offer(job, std::size_t(wanted - 1));
    job->take(0);
    for (int d; (d = job->done.load(std::memory_order_acquire)) < pieces;)
        job->done.wait(d, std::memory_order_acquire);
}
