/*
 * A mutex guards the deque: Post appends to the back and Take pops from the front, so messages
 * come out in posting order. Post wakes every waiter only after releasing the lock. WaitForMessage
 * checks the deque under that lock, so a message posted before it starts waiting is not missed.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <chrono>

namespace ui
{

void MessageQueue::Post(const Message& message)
{
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    posted_.notify_all();
}

std::optional<Message> MessageQueue::Take()
{
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return std::nullopt;
    Message message = messages_.front();
    messages_.pop_front();
    return message;
}

bool MessageQueue::IsEmpty() const
{
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

void MessageQueue::WaitForMessage(double seconds)
{
    std::unique_lock lock(mutex_);
    // The predicate also absorbs spurious wakeups, and it returns at once when a message already
    // waits.
    const auto waiting = [this] { return !messages_.empty(); };
    if (seconds < 0.0)
        posted_.wait(lock, waiting);
    else
        posted_.wait_for(lock, std::chrono::duration<double>(seconds), waiting);
}

void MessageQueue::Forget(WindowId window)
{
    std::lock_guard lock(mutex_);
    std::erase_if(messages_, [window](const Message& m) { return m.window == window; });
}

} // namespace ui
