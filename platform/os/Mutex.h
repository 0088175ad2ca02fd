#pragma once
// A lock that puts a waiting thread to sleep: for locks held through long work
// (a decode), where spinning would burn a core. Ranked in the program's lock
// order like the spin locks. Not re-entrant.
#include "platform/os/LockOrder.h"

#include <mutex>

namespace os
{

class Mutex
{
public:
    explicit Mutex(LockRank rank = LockRank::Leaf) : rank_(rank) {}
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock()
    {
        CheckLockOrder(rank_);
        mutex_.lock();
        NoteLockTaken(rank_);
    }

    void unlock()
    {
        NoteLockReleased(rank_);
        mutex_.unlock();
    }

private:
    std::mutex mutex_;
    const LockRank rank_;
};

} // namespace os
