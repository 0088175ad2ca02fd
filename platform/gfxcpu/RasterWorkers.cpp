/*
 * Runs a batch of indexed tasks over a lazily started thread pool. Begin publishes the task and,
 * with more than one worker and task, bumps a generation counter under the mutex to wake every
 * thread. Each thread, and the caller inside Finish, claims indices from a shared atomic counter
 * until they pass the task count. Finish then waits until every woken thread has decremented
 * busy_. The task is held by address, so it must outlive Finish.
 */
#include "platform/gfxcpu/RasterWorkers.h"

#include <algorithm>
#include <thread>

namespace gfx::raster
{

namespace
{
uint32_t Cores()
{
    // hardware_concurrency may report 0, so at least one core is assumed.
    return std::max(1u, std::thread::hardware_concurrency());
}
} // namespace

// More workers than four a core only cost memory and start-up time.
Workers::Workers(uint32_t threads) : count_(std::min({threads ? threads : Cores(), 4 * Cores(), 64u})) {}

Workers::~Workers()
{
    Stop();
}

void Workers::Start()
{
    // Worker 0 is the calling thread, so threads start from 1.
    for (uint32_t worker = 1; worker < count_; ++worker)
    {
        os::Thread t = os::Thread::Start([this, worker] { return Loop(worker); }, os::ThreadPriority::Normal);
        if (!t.IsStarted()) break; // the ones that started share the work
        threads_.push_back(std::move(t));
    }
}

void Workers::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (os::Thread& t : threads_)
        t.Join();
    threads_.clear();
}

void Workers::Work(uint32_t worker)
{
    // fetch_add hands each index to exactly one worker.
    for (uint32_t i = next_.fetch_add(1); i < tasks_; i = next_.fetch_add(1))
        (*task_)(i, worker);
}

int32_t Workers::Loop(uint32_t worker)
{
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A thread runs at most once per generation, even after a spurious wake.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return 0;
            seen = generation_;
        }
        Work(worker);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) finished_.notify_one();
    }
}

void Workers::Run(uint32_t tasks, const std::function<void(uint32_t index, uint32_t worker)>& task)
{
    Begin(tasks, task);
    Finish();
}

void Workers::Begin(uint32_t tasks, const std::function<void(uint32_t index, uint32_t worker)>& task)
{
    task_ = tasks ? &task : nullptr;
    tasks_ = tasks;
    next_.store(0);
    woken_ = count_ > 1 && tasks > 1;
    if (!woken_) return;
    if (threads_.empty()) Start();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = uint32_t(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
}

void Workers::Finish()
{
    if (!task_) return;
    Work(0);
    if (woken_)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return busy_ == 0; });
    }
    task_ = nullptr;
    woken_ = false;
}

} // namespace gfx::raster
