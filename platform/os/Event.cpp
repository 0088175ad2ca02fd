/*
 * Keeps a signalled flag under a mutex with a condition variable; every wait rechecks the flag
 * through TakeSignal, which also clears it for auto-reset events.
 */
#include "platform/os/Event.h"

namespace os
{

void Event::Set()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        signalled_ = true;
    }
    // Notified after the lock is released; auto-reset wakes one waiter because only one can take
    // the signal.
    if (autoReset_)
        changed_.notify_one();
    else
        changed_.notify_all();
}

bool Event::TakeSignal()
{
    if (!signalled_) return false;
    if (autoReset_) signalled_ = false;
    return true;
}

void Event::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return TakeSignal(); });
}

bool Event::WaitFor(double seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto limit = std::chrono::duration<double>(seconds > 0 ? seconds : 0);
    return changed_.wait_for(lock, limit, [this] { return TakeSignal(); });
}

bool Event::TryWait()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return TakeSignal();
}

} // namespace os
