#pragma once
// A signal between threads; see os::Event for the two reset modes.
#include "platform/os/Event.h"

#include <memory>

class krEvent
{
public:
    explicit krEvent(bool autoReset) : event_(std::make_unique<os::Event>(autoReset)) {}
    krEvent(const krEvent&) = delete;
    krEvent& operator=(const krEvent&) = delete;

    void Set()
    {
        if (event_) event_->Set();
    }

    // Waits without time-out. After Close it returns at once.
    void Wait()
    {
        if (event_) event_->Wait();
    }

    // Takes the signal when it is there, without waiting; false after Close.
    bool TryWait() { return event_ && event_->TryWait(); }

    // Owners close an event when no thread waits on it any more; the destructor
    // closes one that was left open.
    void Close() { event_.reset(); }

private:
    std::unique_ptr<os::Event> event_;
};
