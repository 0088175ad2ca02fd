/*
 * Each method holds the spin lock only around its own deque access, and lines come out in the
 * order they were appended.
 */
#include "engine/runtime/krEngineCommandQueue.h"

void krEngineCommandQueue::Append(const krString& line)
{
    os::SpinLockGuard guard(lock_);
    lines_.push_back(line);
}

bool krEngineCommandQueue::TakeFirst(krString& line)
{
    os::SpinLockGuard guard(lock_);
    // An empty queue leaves the caller's line untouched.
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    return true;
}

bool krEngineCommandQueue::IsEmpty()
{
    os::SpinLockGuard guard(lock_);
    return lines_.empty();
}
