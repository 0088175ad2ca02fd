#pragma once
// The inner loops of mixing: linear interpolation of one channel and the sum
// of resampled channels into the interleaved output through a gain matrix.
#include "platform/audio/AudioFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace audio
{

// Source positions are fixed point: frames in the high 32 bits, the fraction
// between two frames in the low 32.
constexpr int kPositionBits = 32;
constexpr uint64_t kPositionOne = uint64_t(1) << kPositionBits;

// out[k] = in at position fraction + k * step, between in[i] and in[i + 1]; reads
// in[0] to in[((fraction + count * step) >> 32) + 1].
void Interpolate(const float* in, uint32_t fraction, uint64_t step, uint32_t count, float* out);

// gains[s][d]: from source channel s to output channel d.
using GainMatrix = std::array<std::array<float, kMaxChannels>, kMaxChannels>;

// The one-channel case of both in one pass, without storing the resampled
// frames: adds in at position fraction + k * step to output frame k through
// gains[d], gliding from `from` to `to` like AddThroughGains.
void AddInterpolated(const float* in, uint32_t fraction, uint64_t step, uint32_t count, const float* from,
                     const float* to, float* out, uint32_t outputCount);

// Adds the sources through the gains to count interleaved output frames. The
// gains move in a straight line from `from` to `to` over the frames (the last
// frame gets `to`); pass the same matrix twice for constant gains.
void AddThroughGains(const float* const* sources, uint32_t sourceCount, const GainMatrix& from,
                     const GainMatrix& to, float* out, uint32_t outputCount, uint32_t count);

// Working memory of the mixing thread, made once so that mixing allocates nothing.
struct MixScratch
{
    // A voice is mixed in blocks of at most this many output frames...
    static constexpr uint32_t kBlockFrames = 512;
    // ...reading at most this many new source frames per block.
    static constexpr uint32_t kReadFrames = 4096;
    // One plane per channel: two carried frames, then the frames read.
    static constexpr uint32_t kReadStride = kReadFrames + 2;

    std::vector<float> read = std::vector<float>(kMaxChannels * kReadStride);
    std::vector<float> resampled = std::vector<float>(kMaxChannels * kBlockFrames);

    float* ReadPlane(uint32_t channel) { return read.data() + channel * kReadStride; }
    float* ResampledPlane(uint32_t channel) { return resampled.data() + channel * kBlockFrames; }
};

} // namespace audio
