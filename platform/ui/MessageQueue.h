#pragma once
// The posted messages of one application: any thread may post, the thread
// that runs the application takes them in order and may wait for the next.
#include "platform/ui/UiTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace ui
{

struct Message
{
    WindowId window = kNoWindow; // kNoWindow: for the application itself
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class MessageQueue
{
public:
    void Post(const Message& message);
    // The oldest message, taken; nothing when none waits. Never waits.
    std::optional<Message> Take();
    bool IsEmpty() const;
    // Returns once a message waits, or when the given time has passed (a
    // negative time waits as long as it takes).
    void WaitForMessage(double seconds);
    // Drops every message for the window.
    void Forget(WindowId window);

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message> messages_;
};

} // namespace ui
