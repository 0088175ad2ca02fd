/*
 * Reads the system tick counter in microseconds and sleeps in whole milliseconds.
 */
#include "platform/media/MediaClock.h"

#include "platform/os/Clock.h"

#include <algorithm>

namespace media
{

int64_t SystemMediaClock::NowMicroseconds()
{
    const int64_t ticks = os::ClockTicks();
    const int64_t frequency = os::ClockFrequency();
    // Whole seconds and the remainder are converted apart to keep ticks from overflowing; at 10
    // MHz, 25,000,005 ticks give 2,500,000 µs.
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

void SystemMediaClock::SleepMicroseconds(int64_t duration)
{
    if (duration <= 0) return;
    os::SleepMs(uint32_t(std::min<int64_t>((duration + 999) / 1000, 1000000)));
}

} // namespace media
