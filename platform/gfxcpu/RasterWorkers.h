#pragma once
// The rasteriser's worker threads. A run hands out task indices (tiles) to the
// workers and to the calling thread, which works too; it returns when every
// task is done. Threads start on the first run that has work for them. A run
// may also be begun, leaving the caller free for other work until it joins in
// and waits with Finish.
#include "platform/os/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace gfx::raster
{

class Workers
{
public:
    // `threads` runs at once, the caller included; 0 means one per core. At
    // most four a core and 64 run.
    explicit Workers(uint32_t threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    uint32_t Count() const { return count_; }
    // Runs task(index, worker) for every index below `tasks`; worker < Count().
    void Run(uint32_t tasks, const std::function<void(uint32_t index, uint32_t worker)>& task);
    // Run in two halves: the task must live until Finish returns, and every
    // Begin is followed by one Finish before the next run.
    void Begin(uint32_t tasks, const std::function<void(uint32_t index, uint32_t worker)>& task);
    void Finish();

private:
    void Start();
    void Stop();
    void Work(uint32_t worker);
    int32_t Loop(uint32_t worker);

    uint32_t count_;
    std::vector<os::Thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    uint32_t busy_ = 0;
    uint32_t tasks_ = 0;
    bool woken_ = false; // whether the threads share the current run
    std::atomic<uint32_t> next_{0};
    const std::function<void(uint32_t, uint32_t)>* task_ = nullptr;
};

} // namespace gfx::raster
