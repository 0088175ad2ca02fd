#pragma once
// A sink that mixes into nothing on its own thread, so voices advance and
// report their ends on machines without sound output. It keeps pace with
// real time, or runs a given number of times faster (tests).
#include "platform/audio/Sink.h"
#include "platform/os/Thread.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace audio
{

class NullSink final : public Sink
{
public:
    // speed: seconds of audio consumed per second; 0 consumes as fast as the
    // mixer allows. periodFrames: frames mixed at a time.
    explicit NullSink(const OutputFormat& format = {}, double speed = 1.0, uint32_t periodFrames = 480);
    ~NullSink() override;

    const OutputFormat& Format() const override { return format_; }
    void Start(MixSource& source) override;
    void Stop() override;
    bool Heard() const override { return false; }

    uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

private:
    int32_t Run(MixSource& source);

    const OutputFormat format_;
    const double speed_;
    const uint32_t periodFrames_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> framesMixed_{0};
    os::Thread thread_;
};

} // namespace audio
