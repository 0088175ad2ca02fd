#pragma once
// Sample formats of the mixer: what a source voice reads (integer PCM in the
// layout of a wave file's format block) and what the output delivers (float
// frames for a speaker set).
#include <cstdint>

namespace audio
{

constexpr uint32_t kMaxChannels = 8;
constexpr uint32_t kMinSampleRate = 1000;
constexpr uint32_t kMaxSampleRate = 200000;
// The largest gain a source voice takes; a larger one is clamped to it.
constexpr float kMaxVoiceVolume = 16777216.0f;

// The wave format tag of integer PCM.
constexpr uint16_t kFormatPcm = 1;

// Speaker positions as wave files and sound devices number them; a channel
// mask names the speakers of the interleaved channels in this bit order.
enum SpeakerBit : uint32_t
{
    kSpeakerFrontLeft = 0x1,
    kSpeakerFrontRight = 0x2,
    kSpeakerFrontCenter = 0x4,
    kSpeakerLowFrequency = 0x8,
    kSpeakerBackLeft = 0x10,
    kSpeakerBackRight = 0x20,
    kSpeakerFrontLeftOfCenter = 0x40,
    kSpeakerFrontRightOfCenter = 0x80,
    kSpeakerBackCenter = 0x100,
    kSpeakerSideLeft = 0x200,
    kSpeakerSideRight = 0x400,
};

// The fields of a wave file's format block, in its order.
struct WaveFormat
{
    uint16_t formatTag = kFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// A consistent PCM format block.
WaveFormat PcmFormat(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample);

// PCM of 8 (unsigned) or 16 (signed) bits, 1 to kMaxChannels channels, a rate
// in [kMinSampleRate, kMaxSampleRate] and a block of one sample per channel.
// The average byte rate is not used by the mixer and not checked.
bool IsPlayableFormat(const WaveFormat& format);

struct OutputFormat
{
    uint32_t sampleRate = 48000;
    uint32_t channels = 2;
    uint32_t channelMask = kSpeakerFrontLeft | kSpeakerFrontRight;
};

// The usual speaker set for a channel count (1: centre, 2: stereo, 6: 5.1,
// 8: 7.1, ...); 0 for counts above kMaxChannels.
uint32_t DefaultChannelMask(uint32_t channels);

bool IsUsableOutput(const OutputFormat& format);

} // namespace audio
