#pragma once
// Monotonic high-resolution clock and sleeping.
#include <cstdint>

namespace os
{

// Ticks of a monotonic counter; only differences are meaningful.
int64_t ClockTicks();

// Ticks per second of ClockTicks.
int64_t ClockFrequency();

// Suspends the calling thread; 0 only gives up the rest of the time slice.
void SleepMs(uint32_t milliseconds);

} // namespace os
