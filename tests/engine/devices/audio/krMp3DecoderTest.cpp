/*
 * Tests krMp3Decoder over in-memory streams: the format and exact PCM length of encoded files,
 * restarting at the end regardless of loop count, seeking, and what files that can't be decoded
 * produce. ReadLength reads exactly one data length in a single request, which relies on the
 * decoder wrapping to its start by itself.
 */
#include "engine/devices/audio/krMp3Decoder.h"
#include "tests/engine/devices/audio/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using sound::Bytes;

// The name is fixed; each decoder reads from a stream over the given bytes.
std::unique_ptr<krMp3Decoder> Mp3Of(const Bytes& bytes)
{
    return std::make_unique<krMp3Decoder>(krString(u"Audio\\Test.mp3"), StreamOf(bytes));
}

// One pass of a decoder that starts over by itself: its data length.
Bytes ReadLength(krSoundDecoder& decoder)
{
    // A single Read must fill the whole request of GetDataLength bytes.
    Bytes pcm(decoder.GetDataLength());
    EXPECT_EQ(decoder.Read(pcm.data(), int32_t(pcm.size())), int32_t(pcm.size()));
    return pcm;
}

TEST(krMp3Decoder, DeliversPcmInTheFilesRateAndChannelsWithItsRealLength)
{
    auto mono = Mp3Of(sound::EncodeMp3({22050, 1, 1.0, 440.0, 0.5}));
    const krWaveFormat& f = mono->GetFormat();
    ExpectPcm16(f, 22050, 1);
    // 1 s of 22050 Hz 16-bit mono is 22050 × 2 = 44100 bytes.
    EXPECT_EQ(mono->GetDataLength(), 44100u) << "the encoder's delay and padding are left out";
    EXPECT_FLOAT_EQ(mono->GetLength(), 1.0f);
    ExpectTone(ReadLength(*mono), f, 0, 440.0, 0.5);

    auto stereo = Mp3Of(sound::EncodeMp3({44100, 2, 0.5, 440.0, 0.5}, 128));
    ExpectPcm16(stereo->GetFormat(), 44100, 2);
    // 0.5 s of 44100 Hz 16-bit stereo is 22050 frames × 4 bytes = 88200.
    EXPECT_EQ(stereo->GetDataLength(), 88200u);
    const Bytes both = ReadLength(*stereo);
    ExpectTone(both, stereo->GetFormat(), 0, 440.0, 0.5);
    ExpectTone(both, stereo->GetFormat(), 1, 880.0, 0.5);
}

TEST(krMp3Decoder, StartsOverAtItsEndWhateverTheLoopCount)
{
    auto decoder = Mp3Of(sound::EncodeMp3({22050, 1, 0.2, 440.0, 0.5}));
    // Neither loop count 0 nor volume 0 stops the second pass or quiets it; it still carries the
    // 0.5-amplitude tone.
    decoder->SetLoopCount(0);
    decoder->SetVolume(0.0f);
    const std::vector<int16_t> first = Samples16(ReadLength(*decoder));
    const Bytes again = ReadLength(*decoder);
    const std::vector<int16_t> second = Samples16(again);
    // The synthesis carries a rounding or two over the restart.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_NEAR(first[i], second[i], 1) << "sample " << i;
    EXPECT_FALSE(decoder->IsFinished());
    ExpectTone(again, decoder->GetFormat(), 0, 440.0, 0.5);

    decoder->SeekTime(0.1f);
    EXPECT_NEAR(decoder->GetTime(), 0.1, 0.001);
    // A seek past the end clamps to the length.
    decoder->SeekTime(50.0f);
    EXPECT_NEAR(decoder->GetTime(), decoder->GetLength(), 0.001);

    uint8_t buffer[2] = {9, 9};
    // At the end, a 1-byte request, shorter than one mono 16-bit frame, delivers nothing and
    // zeroes the byte.
    EXPECT_EQ(decoder->Read(buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(krMp3Decoder, HostileFilesGiveASilentDecoderAndEnd)
{
    // A truncated file still plays; random bytes and a lone tag give a zero format and no data.
    const std::map<std::string, bool> playable = {
        {"tone_mono_22050.mp3", true}, {"tone_stereo_44100.mp3", true}, {"truncated.mp3", true},
        {"random.mp3", false},         {"id3_tag_only.mp3", false},
    };
    for (const sound::NamedSound& fixture : sound::Mp3Fixtures())
    {
        SCOPED_TRACE(fixture.name);
        const auto it = playable.find(fixture.name);
        ASSERT_NE(it, playable.end()) << "no expectation";
        ConsoleLines console;
        auto decoder = Mp3Of(fixture.bytes);
        uint8_t buffer[4096];
        const int32_t got = decoder->Read(buffer, sizeof buffer);
        if (it->second)
        {
            EXPECT_GT(decoder->GetDataLength(), 0u);
            EXPECT_EQ(got, int32_t(sizeof buffer));
        }
        else
        {
            EXPECT_EQ(decoder->GetFormat().blockAlign, 0);
            EXPECT_EQ(decoder->GetDataLength(), 0u);
            EXPECT_EQ(got, 0);
            EXPECT_EQ(decoder->GetLength(), 0.0f);
        }
        // Neither outcome writes to the console.
        EXPECT_EQ(console.Text(), "");
    }
}

} // namespace
