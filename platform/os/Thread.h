#pragma once
// A system thread. The handle may be dropped while the thread runs on; the
// thread's own state lives as long as either side still needs it.
#include "platform/os/ThreadPriority.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace os
{

class Thread
{
public:
    using Body = std::function<int32_t()>;

    Thread() = default;
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    ~Thread(); // lets a running thread go on by itself

    // Starts a thread that first takes the given priority and then runs body.
    // When the system cannot make a thread, the handle stays empty and body never runs.
    static Thread Start(Body body, ThreadPriority priority);

    // A handle to the calling thread; it can change the priority but not be joined.
    static Thread Current();

    bool IsStarted() const { return state_ != nullptr; }

    // May be called before the thread has begun to run; the latest request wins.
    void SetPriority(ThreadPriority priority);

    // Waits until the thread has ended and gives its body's result. Waiting again,
    // on an empty handle or on the calling thread itself returns at once.
    int32_t Join();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;

    static void Run(std::shared_ptr<State> state);
};

} // namespace os
