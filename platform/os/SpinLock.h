#pragma once
// A busy-wait lock on one 32-bit word (0 free, 1 held). Held only for a few list
// operations at a time, so spinning is cheaper than a kernel wait. Not re-entrant.
#include <atomic>
#include <cstdint>

namespace os
{

class SpinLock
{
public:
    constexpr SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void Lock()
    {
        for (;;)
        {
            uint32_t expected = 0;
            if (word_.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                            std::memory_order_relaxed))
                return;
            Relax();
        }
    }

    bool TryLock()
    {
        uint32_t expected = 0;
        return word_.compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                             std::memory_order_relaxed);
    }

    void Unlock() { word_.store(0, std::memory_order_release); }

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
