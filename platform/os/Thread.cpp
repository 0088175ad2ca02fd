/*
 * Runs each started body on a std::thread through Run. A State is shared between the handle and
 * the running thread, so dropping the handle, which detaches, leaves the state alive for the
 * thread. The state's mutex guards the kernel id, the pending priority and the exit code. That
 * lets SetPriority be called before the thread runs: Run applies whatever priority is stored when
 * it starts, and later calls apply at once. Each thread also keeps its state in a thread-local, so
 * Current returns the same state for a started thread.
 */
#include "platform/os/Thread.h"

#include <mutex>
#include <system_error>

namespace os
{

struct Thread::State
{
    std::mutex mutex;
    int32_t kernelId = 0; // 0 until the thread has begun to run
    ThreadPriority priority = ThreadPriority::Normal;
    Body body;
    int32_t exitCode = 0;
};

namespace
{
// Type-erased pointer to the calling thread's State; Run sets it, or Current does on first use for
// a thread not started here.
thread_local std::shared_ptr<void> tCurrentState;
}

Thread::Thread(Thread&&) noexcept = default;

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other)
    {
        // A handle that still owns a running thread detaches it before being overwritten, because
        // assigning over a joinable std::thread would terminate the process.
        if (thread_.joinable()) thread_.detach();
        state_ = std::move(other.state_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

Thread::~Thread()
{
    if (thread_.joinable()) thread_.detach();
}

void Thread::Run(std::shared_ptr<State> state)
{
    tCurrentState = state;
    Body body;
    {
        // Under the lock, so a racing SetPriority either lands before this read or sees the kernel
        // id and applies the priority itself.
        std::lock_guard<std::mutex> guard(state->mutex);
        state->kernelId = CurrentKernelThreadId();
        ApplyThreadPriority(state->kernelId, state->priority);
        // The body is moved out so it runs without the lock held, leaving SetPriority and Join
        // free to take it.
        body = std::move(state->body);
    }
    const int32_t exitCode = body();
    std::lock_guard<std::mutex> guard(state->mutex);
    state->exitCode = exitCode;
}

Thread Thread::Start(Body body, ThreadPriority priority)
{
    Thread result;
    auto state = std::make_shared<State>();
    state->priority = priority;
    state->body = std::move(body);
    try
    {
        result.thread_ = std::thread(&Thread::Run, state);
    }
    catch (const std::system_error&)
    {
        // std::thread reports a failure to create a thread as system_error; the handle stays empty
        // and the body is dropped with the state.
        return result;
    }
    result.state_ = std::move(state);
    return result;
}

Thread Thread::Current()
{
    Thread result;
    if (tCurrentState)
    {
        result.state_ = std::static_pointer_cast<State>(tCurrentState);
        return result;
    }
    // A thread we did not start (the main thread, or one of a library).
    auto state = std::make_shared<State>();
    state->kernelId = CurrentKernelThreadId();
    tCurrentState = state;
    result.state_ = std::move(state);
    return result;
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (!state_) return;
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->priority = priority;
    if (state_->kernelId != 0) ApplyThreadPriority(state_->kernelId, priority);
}

int32_t Thread::Join()
{
    if (!state_) return 0;
    // Joining on its own thread would deadlock, so that case just reads exitCode, as do a handle
    // already joined and one from Current. exitCode is 0 until the body has returned.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->exitCode;
}

} // namespace os
