#pragma once
// Where the engine's frame times come from and how it sleeps between frames. The
// engine's own clock is the monotonic high-resolution timer; tests drive their own.
#include <memory>

class krEngineClock
{
public:
    virtual ~krEngineClock() = default;

    // Restarts the measurement; long blocking work calls it so that the next frame
    // time leaves that work out.
    virtual void Start() = 0;
    // Seconds since Start or the previous Lap.
    virtual float Lap() = 0;
    // Negative never happens: the engine only sleeps for 0 seconds or more.
    virtual void Sleep(float seconds) = 0;
};

// The high-resolution timer and the system's sleep.
std::unique_ptr<krEngineClock> CreateEngineTimerClock();
