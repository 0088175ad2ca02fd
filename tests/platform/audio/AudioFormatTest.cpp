/*
 * Checks which wave formats audio::IsPlayableFormat accepts and that DefaultChannelMask gives each
 * channel count one speaker bit.
 */
#include "platform/audio/AudioFormat.h"

#include <gtest/gtest.h>

#include <bit>

TEST(AudioFormat, PlayableFormats)
{
    struct Case
    {
        audio::WaveFormat format;
        bool playable;
    };
    // Starts from a valid PCM format and changes one field, so the changed field alone makes the
    // format unplayable.
    audio::WaveFormat adpcm = audio::PcmFormat(1, 22050, 16);
    adpcm.formatTag = 2;
    audio::WaveFormat oddBlock = audio::PcmFormat(2, 22050, 16);
    oddBlock.blockAlign = 3;
    const Case cases[] = {
        {audio::PcmFormat(1, 22050, 16), true},
        {audio::PcmFormat(2, 44100, 8), true},
        {audio::PcmFormat(8, 48000, 16), true},
        {audio::PcmFormat(0, 22050, 16), false},
        {audio::PcmFormat(9, 22050, 16), false},
        {audio::PcmFormat(1, 999, 16), false},
        {audio::PcmFormat(1, 200001, 16), false},
        {audio::PcmFormat(1, 22050, 24), false},
        {adpcm, false},
        {oddBlock, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(audio::IsPlayableFormat(c.format), c.playable)
            << c.format.channels << " channels, " << c.format.samplesPerSecond << " Hz, "
            << c.format.bitsPerSample << " bits, tag " << c.format.formatTag;
    // 2 channels × 44100 Hz × 2 bytes per sample = 176400.
    EXPECT_EQ(audio::PcmFormat(2, 44100, 16).averageBytesPerSecond, 176400u);
}

TEST(AudioFormat, DefaultMasksNameOneSpeakerPerChannel)
{
    for (uint32_t channels = 1; channels <= audio::kMaxChannels; ++channels)
        EXPECT_EQ(uint32_t(std::popcount(audio::DefaultChannelMask(channels))), channels);
    EXPECT_EQ(audio::DefaultChannelMask(6), 0x3Fu);
    // A channel count past the supported range gives an empty mask.
    EXPECT_EQ(audio::DefaultChannelMask(9), 0u);
}
