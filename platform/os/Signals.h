#pragma once
// The requests to stop that a service or a terminal sends the process: SIGTERM
// (what the service manager sends to stop a service) and SIGINT (Ctrl+C). While
// a watch lives, these no longer end the process; the handler only notes the
// signal in a pipe, and a thread of the program waits for it and stops in order.
#include <cstdint>
#include <memory>

namespace os
{

enum class StopSignal
{
    None, // the watch was cancelled
    Terminate,
    Interrupt,
};

class StopSignalWatch
{
public:
    // Catches the signals until the watch is destroyed. Null when the system
    // refuses, or another watch is already installed.
    static std::unique_ptr<StopSignalWatch> Install();

    // Gives the signals back to the handlers they had before.
    ~StopSignalWatch();
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

    // Waits for the next stop signal, in the order they came; None once cancelled.
    StopSignal Wait();
    // For a loop that cannot block: waits at most the time for a stop
    // signal (or a cancel); true when one came, and then it is taken.
    bool Poll(uint32_t milliseconds);
    // Any thread: wakes a waiter (now or later) with None.
    void Cancel();

private:
    StopSignalWatch() = default;
};

} // namespace os
