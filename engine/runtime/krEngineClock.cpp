/*
 * Default engine clock: a hidden subclass forwards Start and Lap to its krTimer and Sleep to
 * SleepSeconds, and the factory returns it owned.
 */
#include "engine/runtime/krEngineClock.h"

#include "engine/core/base/krTimer.h"

namespace
{

class krEngineTimerClock : public krEngineClock
{
public:
    void Start() override { timer_.Start(); }
    float Lap() override { return timer_.Lap(); }
    void Sleep(float seconds) override { SleepSeconds(seconds); }

private:
    krTimer timer_;
};

} // namespace

std::unique_ptr<krEngineClock> CreateEngineTimerClock()
{
    return std::make_unique<krEngineTimerClock>();
}
