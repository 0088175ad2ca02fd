/*
 * Stands in for an output device: a thread renders fixed periods into a private buffer and sleeps
 * until the frames mixed are due in real time, scaled by speed.
 */
#include "platform/audio/NullSink.h"

#include "platform/os/Clock.h"

#include <algorithm>

namespace audio
{

NullSink::NullSink(const OutputFormat& format, double speed, uint32_t periodFrames)
    : format_(format), speed_(std::max(speed, 0.0)), periodFrames_(std::max<uint32_t>(periodFrames, 1))
{
}

NullSink::~NullSink()
{
    Stop();
}

void NullSink::Start(MixSource& source)
{
    if (thread_.IsStarted()) return;
    running_.store(true);
    thread_ = os::Thread::Start([this, &source] { return Run(source); }, os::ThreadPriority::AboveNormal);
}

void NullSink::Stop()
{
    running_.store(false);
    thread_.Join();
}

int32_t NullSink::Run(MixSource& source)
{
    std::vector<float> period(size_t(periodFrames_) * format_.channels);
    const int64_t start = os::ClockTicks();
    // Example: at 48000 Hz, speed 1 and 1,000,000 clock ticks a second, 480 frames are due 10,000
    // ticks later; speed 0 makes every frame due at start, so the loop never sleeps.
    const double ticksPerFrame =
        speed_ > 0 ? double(os::ClockFrequency()) / (double(format_.sampleRate) * speed_) : 0.0;
    uint64_t mixed = 0;
    while (running_.load(std::memory_order_relaxed))
    {
        source.Render(period.data(), periodFrames_);
        mixed += periodFrames_;
        framesMixed_.store(mixed, std::memory_order_relaxed);
        // Sleep until the output would have played what was mixed.
        const int64_t due = start + int64_t(double(mixed) * ticksPerFrame);
        const int64_t ahead = due - os::ClockTicks();
        const int64_t milliseconds = ahead * 1000 / os::ClockFrequency();
        // Deadlines count from start, so a late wake causes no drift; each sleep lasts at most a
        // second, so Stop waits about that long plus one render at most.
        os::SleepMs(uint32_t(std::clamp<int64_t>(milliseconds, 0, 1000)));
    }
    return 0;
}

} // namespace audio
