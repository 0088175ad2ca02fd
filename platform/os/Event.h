#pragma once
// A signal between threads. An auto-reset event lets one waiter through per Set
// and clears itself; a manual-reset event stays set and lets every waiter through.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace os
{

class Event
{
public:
    explicit Event(bool autoReset) : autoReset_(autoReset) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Wait();
    // Waits at most the given time; false when no signal came.
    bool WaitFor(double seconds);
    // Takes the signal when it is there, without waiting.
    bool TryWait();

private:
    bool TakeSignal(); // caller holds mutex_

    std::mutex mutex_;
    std::condition_variable changed_;
    const bool autoReset_;
    bool signalled_ = false;
};

} // namespace os
