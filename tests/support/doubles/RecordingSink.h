#pragma once
// A sink without a thread: each Pump mixes the frames asked for and keeps
// them, so tests decide exactly when mixing happens and see every sample.
#include "platform/audio/Sink.h"

#include <span>
#include <vector>

namespace audio
{

class RecordingSink final : public Sink
{
public:
    explicit RecordingSink(const OutputFormat& format = {});

    const OutputFormat& Format() const override { return format_; }
    void Start(MixSource& source) override { source_ = &source; }
    void Stop() override { source_ = nullptr; }
    bool Heard() const override { return heard_; }
    // Whether the sink says that anybody hears it, from the next Pump on.
    void SetHeard(bool heard) { heard_ = heard; }

    // Mixes the next frames and appends them to the recording; returns them.
    // Nothing is mixed before Start or after Stop. One thread at a time.
    std::span<const float> Pump(uint32_t frames);

    // Every interleaved sample since the start or the last Clear.
    const std::vector<float>& Recorded() const { return recorded_; }
    void Clear() { recorded_.clear(); }

private:
    const OutputFormat format_;
    bool heard_ = true;
    MixSource* source_ = nullptr;
    std::vector<float> recorded_;
};

} // namespace audio
