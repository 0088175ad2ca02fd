#pragma once
// What the sound tests share: fixtures as streams, decoding a whole pass, and
// the console lines printed meanwhile.
#include "engine/core/io/krMemoryStream.h"
#include "engine/devices/audio/krSoundDecoder.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<krReadStream> StreamOf(const sound::Bytes& bytes)
{
    return std::make_unique<krMemoryReadStream>(bytes);
}

// Reads until a read delivers nothing or limit bytes came; every count must be
// within the request.
inline sound::Bytes ReadPass(krSoundDecoder& decoder, size_t limit = 64u << 20, int32_t chunk = 4096)
{
    sound::Bytes out;
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
    while (out.size() < limit)
    {
        const int32_t got = decoder.Read(buffer.data(), chunk);
        EXPECT_GE(got, 0);
        EXPECT_LE(got, chunk);
        if (got <= 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    return out;
}

inline std::vector<int16_t> Samples16(const sound::Bytes& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// The 16-bit PCM format of rate and channels.
inline void ExpectPcm16(const krWaveFormat& f, uint32_t rate, uint16_t channels)
{
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, channels);
    EXPECT_EQ(f.samplesPerSecond, rate);
    EXPECT_EQ(f.averageBytesPerSecond, rate * 2u * channels);
    EXPECT_EQ(f.blockAlign, 2 * channels);
    EXPECT_EQ(f.bitsPerSample, 16);
}

// One channel of decoded 16-bit audio against the tone it was made from.
inline void ExpectTone(const sound::Bytes& pcm, const krWaveFormat& format, uint16_t channel,
                       double frequency, double amplitude)
{
    const std::vector<int16_t> samples = Samples16(pcm);
    const size_t frames = samples.size() / format.channels;
    const sound::ChannelMeasure m =
        sound::Measure(samples.data(), frames, format.channels, channel, format.samplesPerSecond);
    // A sine's RMS is its amplitude / sqrt 2; it crosses zero twice per period.
    EXPECT_NEAR(m.rms, amplitude / std::sqrt(2.0), 0.05 * amplitude) << "channel " << channel;
    EXPECT_NEAR(m.crossingsPerSecond, 2.0 * frequency, 0.03 * frequency) << "channel " << channel;
}

// Records the console lines printed while it lives.
class ConsoleLines
{
public:
    ConsoleLines() { krConsoleHub::Global()->AddSink(&sink_); }
    ~ConsoleLines() { krConsoleHub::Global()->RemoveSink(&sink_); }
    const std::vector<std::u16string>& Lines() const { return sink_.lines; }
    // The lines as UTF-8, one per line, for failure messages and comparisons.
    std::string Text() const
    {
        std::string text;
        for (const std::u16string& line : sink_.lines)
            text += krString(std::u16string_view(line)).ToUtf8() + "\n";
        return text;
    }

private:
    RecordingSink sink_;
};
