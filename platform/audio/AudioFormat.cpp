/*
 * Builds and checks the mixer's sample formats. PcmFormat derives the block size and byte rate
 * from the channel count and sample width. IsPlayableFormat accepts a block only if it matches
 * that derivation, and DefaultChannelMask picks a speaker set for each channel count.
 */
#include "platform/audio/AudioFormat.h"

namespace audio
{

WaveFormat PcmFormat(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample)
{
    WaveFormat format;
    format.channels = channels;
    format.samplesPerSecond = samplesPerSecond;
    format.bitsPerSample = bitsPerSample;
    // Example: 2 channels of 16 bits give a block of 4 bytes and, at 44100 Hz, 176400 bytes per
    // second.
    format.blockAlign = uint16_t(channels * (bitsPerSample / 8));
    format.averageBytesPerSecond = samplesPerSecond * format.blockAlign;
    return format;
}

bool IsPlayableFormat(const WaveFormat& format)
{
    if (format.formatTag != kFormatPcm) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.channels < 1 || format.channels > kMaxChannels) return false;
    if (format.samplesPerSecond < kMinSampleRate || format.samplesPerSecond > kMaxSampleRate) return false;
    // A block from PcmFormat passes this last test whenever its tag, width, channel count and rate
    // pass the tests above.
    return format.blockAlign == format.channels * (format.bitsPerSample / 8);
}

uint32_t DefaultChannelMask(uint32_t channels)
{
    constexpr uint32_t kFront = kSpeakerFrontLeft | kSpeakerFrontRight;
    constexpr uint32_t kBack = kSpeakerBackLeft | kSpeakerBackRight;
    constexpr uint32_t kSide = kSpeakerSideLeft | kSpeakerSideRight;
    constexpr uint32_t kCentreAndBass = kSpeakerFrontCenter | kSpeakerLowFrequency;
    // A count of 0, or any count above 8, names no speakers.
    switch (channels)
    {
    case 1:
        return kSpeakerFrontCenter;
    case 2:
        return kFront;
    case 3:
        return kFront | kSpeakerLowFrequency;
    case 4:
        return kFront | kBack;
    case 5:
        return kFront | kSpeakerLowFrequency | kBack;
    case 6:
        return kFront | kCentreAndBass | kBack;
    // Seven channels use the back centre and both sides in place of the back pair.
    case 7:
        return kFront | kCentreAndBass | kSpeakerBackCenter | kSide;
    case 8:
        return kFront | kCentreAndBass | kBack | kSide;
    default:
        return 0;
    }
}

// Only the rate and the channel count are checked; the mask is not compared with the count.
bool IsUsableOutput(const OutputFormat& format)
{
    return format.channels >= 1 && format.channels <= kMaxChannels && format.sampleRate >= kMinSampleRate &&
           format.sampleRate <= kMaxSampleRate;
}

} // namespace audio
