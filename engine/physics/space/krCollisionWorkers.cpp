/*
 * Drives a pool of threads through one mutex and two condition variables: workers sleep on wake_
 * and the caller waits on changed_. Run publishes the work and resets the remaining count before
 * it wakes anyone, does its own share, then waits for that count to reach zero. Workers copy the
 * work out under the lock and run it unlocked.
 */
#include "engine/physics/space/krCollisionWorkers.h"

#include "engine/physics/library/krPhysicsLibrary.h"

krCollisionWorkers::krCollisionWorkers(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        os::Thread thread =
            os::Thread::Start([this] { return WorkerMain(); }, os::ThreadPriority::AboveNormal);
        // A thread that fails to start is dropped, so Count, and with it the ready and remaining
        // targets, matches the threads that exist.
        if (thread.IsStarted()) threads_.push_back(std::move(thread));
    }
    // Every worker has its library data and waits for runs before the first one.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return ready_ == Count(); });
}

krCollisionWorkers::~krCollisionWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (os::Thread& thread : threads_)
        thread.Join();
}

void krCollisionWorkers::Run(Work work, void* context)
{
    if (threads_.empty())
    {
        work(context);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = work;
        context_ = context;
        remaining_ = Count();
        ++generation_;
    }
    wake_.notify_all();
    work(context);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return remaining_ == 0; });
}

int32_t krCollisionWorkers::WorkerMain()
{
    EnsurePhysicsLibrary();
    std::unique_lock<std::mutex> lock(mutex_);
    // seen is read under the lock before ready_ rises, so any run started after the constructor
    // returns differs from it.
    uint64_t seen = generation_;
    ++ready_;
    changed_.notify_all();
    for (;;)
    {
        wake_.wait(lock, [this, seen] { return stopping_ || generation_ != seen; });
        if (stopping_) break;
        seen = generation_;
        const Work work = work_;
        void* const context = context_;
        lock.unlock();
        work(context);
        lock.lock();
        if (--remaining_ == 0) changed_.notify_all();
    }
    // The library frees the thread's data when the thread ends.
    return 0;
}
