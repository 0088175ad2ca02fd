#pragma once
// A busy-wait lock on one 32-bit word (0 free, 1 held). Held only for a few list
// operations at a time, so spinning is cheaper than a kernel wait. Not re-entrant.
// Each lock has a rank in the program's lock order (LockOrder.h); by default it is
// a leaf, under which no other lock may be taken.
#include "platform/os/LockOrder.h"

#include <atomic>
#include <cstdint>

namespace os
{

class SpinLock
{
public:
    constexpr SpinLock() = default;
    constexpr explicit SpinLock(LockRank rank) : rank_(rank) {}
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void Lock()
    {
        CheckLockOrder(rank_);
        for (;;)
        {
            uint32_t expected = 0;
            if (word_.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                            std::memory_order_relaxed))
                break;
            Relax();
        }
        NoteLockTaken(rank_);
    }

    // Never waits, so it cannot deadlock and is not checked against the order.
    bool TryLock()
    {
        uint32_t expected = 0;
        if (!word_.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        NoteLockTaken(rank_);
        return true;
    }

    void Unlock()
    {
        NoteLockReleased(rank_);
        word_.store(0, std::memory_order_release);
    }

    bool IsHeld() const { return word_.load(std::memory_order_relaxed) != 0; }

    // Standard-library names, so std::lock_guard and std::scoped_lock work too.
    void lock() { Lock(); }
    bool try_lock() { return TryLock(); }
    void unlock() { Unlock(); }

private:
    static void Relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<uint32_t> word_{0};
    LockRank rank_ = LockRank::Leaf;
};

class SpinLockGuard
{
public:
    explicit SpinLockGuard(SpinLock& lock) : lock_(lock) { lock_.Lock(); }
    ~SpinLockGuard() { lock_.Unlock(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    SpinLock& lock_;
};

} // namespace os
