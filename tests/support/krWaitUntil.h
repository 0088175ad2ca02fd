#pragma once
// Waiting for what another thread, process or the kernel does. A test waits for
// the event itself; the guard only ends a hang, and lies so far beyond what the
// slowest machine needs (under the sanitizers, beside other builds) that the
// length of a wait never decides a test.

#include <chrono>
#include <thread>

inline constexpr std::chrono::seconds kHangGuard{120};

// Asks the condition once a millisecond until it holds (true) or the guard
// has passed (false).
template <class Condition> bool WaitUntil(Condition&& condition, std::chrono::milliseconds guard = kHangGuard)
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
