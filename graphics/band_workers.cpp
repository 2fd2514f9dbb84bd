#include "graphics/band_workers.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace {

// More threads than this gain nothing: the copying is then bound by memory, not by work.
constexpr int kMaxLanes = 8;
// A band needs little stack. The system's default takes megabytes of address space a thread,
// which a process under an address space limit needs for its pictures.
constexpr std::size_t kStack = std::size_t(512) << 10;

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
    ~Threads()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (pthread_t t : threads_)
            pthread_join(t, nullptr);
    }

    // Hands job to the threads, starting those still missing; how many there are.
    std::size_t Offer(const std::shared_ptr<Job>& job, std::size_t wanted)
    {
        {
            const std::lock_guard lock(mutex_);
            job_ = job;
            ++generation_;
            while (threads_.size() < wanted && start()) {}
        }
        wake_.notify_all();
        return threads_.size();
    }

private:
    // One more thread; false when the system will not start it.
    bool start()
    {
        // Room first, so that a thread once started is always kept and joined.
        threads_.reserve(kMaxLanes);
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
            return false;
        pthread_attr_setstacksize(&attributes, kStack);
        pthread_t thread;
        const bool started = pthread_create(&thread, &attributes, run, this) == 0;
        pthread_attr_destroy(&attributes);
        if (started)
            threads_.push_back(thread);
        return started;
    }

    static void* run(void* self)
    {
        static_cast<Threads*>(self)->serve();
        return nullptr;
    }

    void serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_)
                    return;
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
    std::vector<pthread_t> threads_;
    // The latest copying and its count, by which a thread knows it has not seen it yet.
    std::shared_ptr<Job> job_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

Threads& threads()
{
    static Threads t;
    return t;
}

} // namespace

int TBandWorkers::Lanes() { return std::clamp(QThread::idealThreadCount(), 1, kMaxLanes); }

void TBandWorkers::Run(int bands, int lanes, const std::function<void(int band, int lane)>& work)
{
    if (bands <= 0)
        return;
    auto job = std::make_shared<Job>();
    job->bands = bands;
    job->lanes = std::clamp(lanes, 1, bands);
    job->work = &work;
    if (job->lanes > 1)
        threads().Offer(job, std::size_t(job->lanes - 1));
    job->take(0);
    for (int d; (d = job->done.load(std::memory_order_acquire)) < bands;)
        job->done.wait(d, std::memory_order_acquire);
}
