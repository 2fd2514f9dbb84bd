#include "graphics/band_workers.h"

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

// More threads than this gain nothing: the copying is then bound by memory, not by work.
constexpr int kMaxLanes = 8;
constexpr std::size_t kStack = 256 * 1024;

// One copying. A thread that wakes late holds it and touches the caller's work only through a
// band it claimed, which the caller waits for.
struct Job {
    std::atomic<int> next{0}, done{0}, lane{1};
    int bands = 0, lanes = 0;
    const std::function<void(int, int)>* work = nullptr;

    void take(int lane_)
    {
        for (int band; (band = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
            (*work)(band, lane_);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == bands)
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
        // A copying's stack is small; a thread's default would take 8 MB of address space.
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
    // The latest copying and its count, by which a thread knows it has not seen it yet.
    std::shared_ptr<Job> job_;
    std::uint64_t generation_ = 0;
};

// Never destroyed: the threads wait on it until the process ends, and a child made by fork
// has none of them to stop.
Threads& threads()
{
    static Threads* const t = new Threads;
    return *t;
}

} // namespace

int TBandWorkers::Lanes() { return std::clamp(QThread::idealThreadCount(), 1, kMaxLanes); }

void TBandWorkers::Run(int bands, int lanes, const std::function<void(int band, int lane)>& work)
{
    if (bands <= 0)
        return;
    std::shared_ptr<Job> job;
    try {
        job = std::make_shared<Job>();
    } catch (const std::bad_alloc&) {
        for (int band = 0; band < bands; ++band)
            work(band, 0);
        return;
    }
    job->bands = bands;
    job->lanes = std::clamp(lanes, 1, bands);
    job->work = &work;
    if (job->lanes > 1)
        threads().Offer(job, std::size_t(job->lanes - 1));
    job->take(0);
    for (int d; (d = job->done.load(std::memory_order_acquire)) < bands;)
        job->done.wait(d, std::memory_order_acquire);
}
