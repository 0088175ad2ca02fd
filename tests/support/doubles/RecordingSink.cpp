/*
 * Pump renders each batch of frames straight into the recording's tail and returns that tail.
 */
#include "tests/support/doubles/RecordingSink.h"

namespace audio
{

RecordingSink::RecordingSink(const OutputFormat& format) : format_(format) {}

std::span<const float> RecordingSink::Pump(uint32_t frames)
{
    if (!source_ || frames == 0) return {};
    const size_t first = recorded_.size();
    // For example, 256 stereo frames add 512 samples.
    recorded_.resize(first + size_t(frames) * format_.channels);
    source_->Render(recorded_.data() + first, frames);
    return std::span<const float>(recorded_).subspan(first);
}

} // namespace audio
