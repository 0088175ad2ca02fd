#pragma once
// Worker threads with a priority given as a number from 0 (idle) to 1 (time critical).
#include "platform/os/Thread.h"

#include <cstdint>
#include <memory>

// Pure, so the boundaries can be tested: compares in single precision against
// 0.33, 0.66 and 0.99; anything out of range or not a number is Normal.
os::ThreadPriority MapThreadPriority(float priority);

class krThread
{
public:
    // Receives a krThread that stands for the running thread itself (valid only
    // during the call) and the user pointer; the result is the thread's exit code.
    using Function = int32_t (*)(krThread* self, void* user);

    krThread() = default;
    ~krThread() { Release(); }
    krThread(const krThread&) = delete;
    krThread& operator=(const krThread&) = delete;

    // The thread runs at once and sets its own priority before calling fn.
    // A thread the system cannot create never runs fn; nothing is reported.
    krThread& Start(Function fn, void* user, float priority);

    void SetPriority(float priority);

    // Waits without time-out until the thread has ended; gives its exit code.
    // Joining the running thread's own krThread returns at once.
    int32_t Join();

    // Forgets the thread; it runs on to its end.
    void Release();

    bool IsStarted() const { return record_ != nullptr; }

private:
    std::unique_ptr<os::Thread> record_;
};
