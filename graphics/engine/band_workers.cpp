#include "graphics/engine/band_workers.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// More threads than this gain nothing: the copying is then bound by memory, not by work.
constexpr int kMaxLanes = 8;

// What a worker shares with the caller. A worker may start after the caller has returned, so
// it holds this and touches the caller's work only through a band it claimed before then.
struct Shared {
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

} // namespace

int TBandWorkers::Lanes() { return std::clamp(QThread::idealThreadCount(), 1, kMaxLanes); }

void TBandWorkers::Run(int bands, int lanes, const std::function<void(int band, int lane)>& work)
{
    if (bands <= 0)
        return;
    lanes = std::clamp(lanes, 1, bands);
    auto shared = std::make_shared<Shared>();
    shared->bands = bands;
    shared->lanes = lanes;
    shared->work = &work;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 1; i < lanes; ++i) {
        try {
            pool->start([shared] {
                const int lane = shared->lane.fetch_add(1, std::memory_order_relaxed);
                if (lane < shared->lanes)
                    shared->take(lane);
            });
        } catch (...) {
            break;
        }
    }
    shared->take(0);
    for (int d; (d = shared->done.load(std::memory_order_acquire)) < bands;)
        shared->done.wait(d, std::memory_order_acquire);
}
