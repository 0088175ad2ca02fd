#pragma once
// Interval timing in seconds on the monotonic high-resolution clock, and sleeping.
#include <cstdint>

class krTimer
{
public:
    krTimer();

    void Start();

    // Seconds since Start or the previous Lap; the current time becomes the new start.
    float Lap();

private:
    double frequency_ = 0.0; // ticks per second; 0 when there is no clock
    int64_t start_ = 0;
};

// Whole milliseconds in the given seconds, truncated toward zero; negative and
// not-a-number give 0, so callers can only ever yield, never sleep forever.
uint32_t SecondsToSleepMilliseconds(float seconds);

// Below one millisecond this only gives up the rest of the time slice.
void SleepSeconds(float seconds);
