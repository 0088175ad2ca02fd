#pragma once
// The worker threads of a collision space. A run hands one piece of work to
// every worker and to the calling thread at once and returns when all of them
// are done with it.
//
// Each run is a generation: a worker wakes when the generation changes, so it
// can neither miss a run nor take part in one twice, and the caller waits on a
// count of exactly the workers that exist (all of them are ready before the
// constructor returns). Workers sleep between runs and stop cooperatively.
#include "platform/os/Thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class krCollisionWorkers
{
public:
    using Work = void (*)(void* context);

    // Starts up to count workers; a thread the system cannot make is left out.
    explicit krCollisionWorkers(int32_t count);
    ~krCollisionWorkers();
    krCollisionWorkers(const krCollisionWorkers&) = delete;
    krCollisionWorkers& operator=(const krCollisionWorkers&) = delete;

    int32_t Count() const { return int32_t(threads_.size()); }

    // Runs work(context) on every worker and on the calling thread. Not re-entrant;
    // one thread starts runs.
    void Run(Work work, void* context);

private:
    int32_t WorkerMain();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable changed_;
    uint64_t generation_ = 0;
    int32_t ready_ = 0;
    int32_t remaining_ = 0;
    bool stopping_ = false;
    Work work_ = nullptr;
    void* context_ = nullptr;
    std::vector<os::Thread> threads_;
};
