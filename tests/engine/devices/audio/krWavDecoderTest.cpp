/*
 * Tests krWavDecoder. Open parses the RIFF chunks; invalid or non-PCM headers log one line after
 * the file name and leave a zero format. Otherwise the data length is clamped to the bytes the
 * file holds and to whole frames, seeks land on frame boundaries, and the loop count decides
 * whether a read wraps to the start. OpenWav always opens, so every test sees the parsed state.
 */
#include "engine/devices/audio/krWavDecoder.h"
#include "engine/core/io/krEmptyStream.h"
#include "tests/engine/devices/audio/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using sound::Bytes;

// The default name is the one every expected console line starts with.
std::unique_ptr<krWavDecoder> OpenWav(const Bytes& bytes, const char16_t* name = u"Audio\\Test.wav")
{
    auto decoder = std::make_unique<krWavDecoder>(krString(name), StreamOf(bytes));
    decoder->Open();
    return decoder;
}

TEST(krWavDecoder, DeliversTheFilesOwnSamples)
{
    const sound::Tone stereo{44100, 2, 0.25, 440.0, 0.5};
    auto decoder = OpenWav(sound::WriteWav(sound::ToneWav(stereo)));
    const krWaveFormat& f = decoder->GetFormat();
    ExpectPcm16(f, 44100, 2);
    // 0.25 s at 44100 Hz is 11025 frames of 4 bytes each.
    EXPECT_EQ(decoder->GetDataLength(), 4u * 11025);
    EXPECT_FLOAT_EQ(decoder->GetLength(), 0.25f);
    EXPECT_EQ(decoder->GetLoopCount(), 1) << "Open arms one more pass";

    decoder->SetLoopCount(0);
    const Bytes pcm = ReadPass(*decoder);
    EXPECT_EQ(pcm, sound::ToBytes(sound::Sine16(stereo)));
    ExpectTone(pcm, f, 0, 440.0, 0.5);
    ExpectTone(pcm, f, 1, 880.0, 0.5);
    EXPECT_FALSE(decoder->IsFinished()) << "only the Ogg decoder finishes";

    // 8-bit files are unsigned: what no data fills is their silence, 0x80.
    auto eightBit = OpenWav(sound::WriteWav(sound::ToneWav({11025, 1, 0.01, 440.0, 0.5}, 8)));
    eightBit->SetLoopCount(0);
    uint8_t buffer[400];
    // 0.01 s of 8-bit mono at 11025 Hz is 110 bytes, so the other 290 are padded with silence.
    EXPECT_EQ(eightBit->Read(buffer, 400), 110);
    EXPECT_EQ(buffer[399], 0x80);
}

TEST(krWavDecoder, SeeksAndTimesInWholeFrames)
{
    // One million bytes of 16-bit stereo at 44100 Hz last about 5.669 s.
    sound::WavLayout layout = sound::ToneWav({44100, 2, 0.0, 440.0, 0.5});
    layout.data.assign(1000000, 0);
    auto decoder = OpenWav(sound::WriteWav(layout));
    EXPECT_NEAR(decoder->GetLength(), 5.669, 0.001);

    decoder->SeekTime(0.5f);
    // 0.5 s × 176400 bytes per second is 88200 bytes, a whole number of frames.
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.5f) << "88200 bytes in";
    decoder->SeekTime(0.00001f);
    EXPECT_EQ(decoder->GetTime(), 0.0f) << "1 byte in, aligned down to the frame";
    decoder->SeekTime(100.0f);
    EXPECT_NEAR(decoder->GetTime(), 5.669, 0.001) << "clamped to the end";
    uint8_t buffer[16];
    decoder->SetLoopCount(0);
    // At the end with loop count 0, a read returns nothing.
    EXPECT_EQ(decoder->Read(buffer, 16), 0);
    // A negative time clamps to the start.
    decoder->SeekTime(-1.0f);
    EXPECT_EQ(decoder->GetTime(), 0.0f);
}

TEST(krWavDecoder, LoopCountsCompleteARequestFromTheStartOrEndIt)
{
    sound::WavLayout layout = sound::ToneWav({8000, 1, 0.0, 440.0, 0.5});
    // Three 16-bit mono frames, 6 bytes in all.
    layout.data = {1, 0, 2, 0, 3, 0};
    struct Case
    {
        int32_t loops;
        std::vector<int32_t> counts; // of four reads of 4 bytes
        Bytes first;                 // what the first two reads deliver
    };
    // Loop 0 ends after 6 bytes and zero-pads; loop 1 wraps once, so read 1 gives 3,0,1,0 and read
    // 2 the last 4 bytes; -1 keeps wrapping.
    const Case cases[] = {
        {0, {4, 2, 0, 0}, {1, 0, 2, 0, 3, 0, 0, 0}},
        {1, {4, 4, 4, 0}, {1, 0, 2, 0, 3, 0, 1, 0}},
        {-1, {4, 4, 4, 4}, {1, 0, 2, 0, 3, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        auto decoder = OpenWav(sound::WriteWav(layout));
        decoder->SetLoopCount(c.loops);
        Bytes first;
        for (size_t i = 0; i < c.counts.size(); ++i)
        {
            uint8_t buffer[4] = {9, 9, 9, 9};
            EXPECT_EQ(decoder->Read(buffer, 4), c.counts[i]) << "loops " << c.loops << ", read " << i;
            if (i < 2) first.insert(first.end(), buffer, buffer + 4);
        }
        EXPECT_EQ(first, c.first) << "loops " << c.loops;
    }

    // No data and endless loops: zeros at once, no recursion.
    layout.data.clear();
    auto empty = OpenWav(sound::WriteWav(layout));
    empty->SetLoopCount(-1);
    uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(empty->Read(buffer, 8), 0);
    EXPECT_EQ(buffer[7], 0);
}

TEST(krWavDecoder, ARequestShorterThanAFrameDeliversNothing)
{
    auto decoder = OpenWav(sound::WriteWav(sound::ToneWav({44100, 2, 0.1, 440.0, 0.5})));
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(decoder->Read(buffer, 3), 0);
    // Zero and negative sizes also return 0 and leave the time unmoved.
    EXPECT_EQ(decoder->Read(buffer, 0), 0);
    EXPECT_EQ(decoder->Read(buffer, -5), 0);
    EXPECT_EQ(decoder->GetTime(), 0.0f);
    EXPECT_EQ(decoder->Read(buffer, 4), 4);
}

struct ExpectedWav
{
    const char16_t* line; // after the file name; null: no line
    uint32_t dataLength;  // bytes one pass delivers
};

// Every WAV fixture, with what the reader makes of it.
TEST(krWavDecoder, HostileFilesGiveTheirLineAndASilentOrClampedSound)
{
    const uint32_t tone = 2 * 5513; // 0.25 s of 22050 Hz mono 16-bit
    const std::map<std::string, ExpectedWav> expected = {
        {"pcm16_stereo_44100.wav", {nullptr, 4 * 11025}},
        {"pcm16_mono_22050.wav", {nullptr, tone}},
        {"pcm8_mono_11025.wav", {nullptr, 2756}},
        {"fmt_size_18.wav", {u" has an invalid header", 0}},
        {"list_before_data.wav", {u" has no data", 0}},
        {"junk_9999_before_fmt.wav", {nullptr, tone}},
        // The search for 'f' gives up, but the one for 'm' passes over the 'f'.
        {"junk_10001_before_fmt.wav", {nullptr, tone}},
        {"format_tag_3.wav", {u" doesn't have PCM encoding", 0}},
        {"format_tag_fffe.wav", {u" has an invalid header", 0}},
        {"data_length_past_end.wav", {nullptr, tone}},
        {"data_length_7fffffff.wav", {nullptr, tone}},
        {"data_length_0.wav", {nullptr, 0}},
        {"channels_0.wav", {u" has an invalid header", 0}},
        {"rate_0.wav", {u" has an invalid header", 0}},
        {"avg_bytes_0.wav", {u" has an invalid header", 0}},
        {"block_align_0.wav", {u" has an invalid header", 0}},
        {"block_align_3.wav", {u" has an invalid header", 0}},
        {"bits_24.wav", {u" has an invalid header", 0}},
        {"no_riff.wav", {u" is not an audiofile", 0}},
        {"no_wave.wav", {u" is not a wave file", 0}},
        {"empty.wav", {u" is not an audiofile", 0}},
    };
    for (const sound::NamedSound& fixture : sound::WavFixtures())
    {
        SCOPED_TRACE(fixture.name);
        const auto it = expected.find(fixture.name);
        ASSERT_NE(it, expected.end()) << "no expectation";
        ConsoleLines console;
        auto decoder = OpenWav(fixture.bytes);
        decoder->SetLoopCount(0);
        const Bytes pcm = ReadPass(*decoder);
        EXPECT_EQ(pcm.size(), it->second.dataLength);
        EXPECT_EQ(decoder->GetDataLength(), it->second.dataLength);
        if (it->second.line)
        {
            EXPECT_EQ(console.Lines(),
                      std::vector<std::u16string>{u"Audio\\Test.wav" + std::u16string(it->second.line)});
            EXPECT_EQ(decoder->GetFormat().averageBytesPerSecond, 0u) << "the zero format";
            EXPECT_EQ(decoder->GetLength(), 0.0f);
            EXPECT_EQ(decoder->GetTime(), 0.0f);
        }
        else
            EXPECT_EQ(console.Text(), "");
    }
}

TEST(krWavDecoder, EveryTruncationOfAValidFileEndsQuietly)
{
    const Bytes whole = sound::WriteWav(sound::ToneWav({8000, 2, 0.004, 440.0, 0.5}));
    ConsoleLines console;
    // Tries every prefix of a valid file, from empty up to whole.
    for (size_t size = 0; size <= whole.size(); ++size)
    {
        auto decoder = OpenWav(Bytes(whole.begin(), whole.begin() + size));
        // The data never exceeds what follows the 44-byte header and stays a multiple of the
        // 4-byte stereo frame.
        EXPECT_LE(decoder->GetDataLength(), size > 44 ? size - 44 : 0) << size;
        EXPECT_EQ(decoder->GetDataLength() % 4, 0u) << size;
        decoder->SetLoopCount(-1);
        uint8_t buffer[64];
        for (int i = 0; i < 3; ++i)
        {
            const int32_t got = decoder->Read(buffer, 64);
            // With endless loops each read fills the whole request or gives nothing; it never
            // returns a partial count and never hangs.
            EXPECT_TRUE(got == 0 || got == 64) << size;
        }
    }

    // A file no mount has reads as an empty stream.
    krWavDecoder missing(krString(u"Gone.wav"), std::make_unique<krEmptyReadStream>(krString(u"Gone.wav")));
    missing.Open();
    EXPECT_EQ(missing.GetDataLength(), 0u);
}

} // namespace
