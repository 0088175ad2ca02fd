/*
 * Turns clock ticks into seconds for krTimer, and seconds into a bounded millisecond count for
 * sleeping.
 */
#include "engine/core/base/krTimer.h"

#include "platform/os/Clock.h"

krTimer::krTimer() : frequency_(double(os::ClockFrequency())) {}

void krTimer::Start()
{
    if (frequency_ > 0.0) start_ = os::ClockTicks();
}

float krTimer::Lap()
{
    // Without a clock every lap is 0; otherwise, for example, 1,500,000 ticks at 1,000,000 per
    // second give 1.5.
    if (frequency_ <= 0.0) return 0.0f;
    const int64_t now = os::ClockTicks();
    const int64_t delta = now - start_;
    start_ = now;
    return float(double(delta) / frequency_);
}

uint32_t SecondsToSleepMilliseconds(float seconds)
{
    const float milliseconds = seconds * 1000.0f;
    // The comparison also refuses not-a-number.
    if (!(milliseconds >= 1.0f)) return 0;
    constexpr float kLongest = 4294967040.0f; // largest float below 2^32
    // For example, 0.0025 s gives 2.5 ms, which is truncated to 2.
    return milliseconds >= kLongest ? uint32_t(kLongest) : uint32_t(milliseconds);
}

void SleepSeconds(float seconds)
{
    os::SleepMs(SecondsToSleepMilliseconds(seconds));
}
