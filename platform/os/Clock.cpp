/*
 * Reads a monotonic nanosecond clock and puts the calling thread to sleep, resuming when a signal
 * cuts the sleep short.
 */
#include "platform/os/Clock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace os
{

namespace
{
constexpr int64_t kNanosecondsPerSecond = 1000000000;
}

int64_t ClockTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 3 s and 250 ns give 3000000250; signed 64-bit nanoseconds cover about 292
    // years.
    return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t ClockFrequency()
{
    return kNanosecondsPerSecond;
}

void SleepMs(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    // For example, 1500 ms splits into 1 s and 500000000 ns; nanosleep writes the unslept
    // remainder back into rest for the next pass.
    timespec rest{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // Signals interrupt nanosleep; carry on with what is left.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR)
    {
    }
}

} // namespace os
