/*
 * Tests krOggDecoder: format and length taken from the stream headers, loop counts (endless by
 * default, 0 for one pass that then reports finished), seeking, requests shorter than a frame, and
 * damaged fixtures. Invalid files should log one OGGLOADER line naming the decoder and leave a
 * zero format, zero length and zero time. ReadPass and ExpectTone come from the shared sound test
 * support.
 */
#include "engine/devices/audio/krOggDecoder.h"
#include "engine/core/io/krEmptyStream.h"
#include "tests/engine/devices/audio/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{

using sound::Bytes;

// The fixed name is the one that appears in the decoder's error line.
std::unique_ptr<krOggDecoder> OggOf(const Bytes& bytes)
{
    return std::make_unique<krOggDecoder>(krString(u"Audio\\Test.ogg"), StreamOf(bytes));
}

TEST(krOggDecoder, ReportsTheStreamsFormatAndLength)
{
    // 1.5 s of 22050 Hz mono: 44100 bytes per second, 66150 bytes.
    auto decoder = OggOf(sound::EncodeOgg({22050, 1, 1.5, 440.0, 0.5}));
    const krWaveFormat& f = decoder->GetFormat();
    ExpectPcm16(f, 22050, 1);
    EXPECT_EQ(decoder->GetDataLength(), 66150u);
    EXPECT_FLOAT_EQ(decoder->GetLength(), 1.5f);
    // -1 is the default, meaning endless loops.
    EXPECT_EQ(decoder->GetLoopCount(), -1);

    decoder->SetLoopCount(0);
    const Bytes pcm = ReadPass(*decoder);
    EXPECT_EQ(pcm.size(), 66150u);
    ExpectTone(pcm, f, 0, 440.0, 0.5);
    // With loop count 0, the end of one pass marks the decoder finished.
    EXPECT_TRUE(decoder->IsFinished());

    auto stereo = OggOf(sound::EncodeOgg({44100, 2, 0.5, 440.0, 0.5}));
    ExpectPcm16(stereo->GetFormat(), 44100, 2);
    stereo->SetLoopCount(0);
    const Bytes both = ReadPass(*stereo);
    EXPECT_EQ(both.size(), stereo->GetDataLength());
    ExpectTone(both, stereo->GetFormat(), 0, 440.0, 0.5);
    ExpectTone(both, stereo->GetFormat(), 1, 880.0, 0.5);
}

TEST(krOggDecoder, EndlessLoopsNeverEndAndNoLoopFinishes)
{
    const Bytes ogg = sound::EncodeOgg({22050, 1, 0.2, 440.0, 0.5});
    auto looping = OggOf(ogg);
    size_t total = 0;
    uint8_t buffer[4096];
    // 200 reads of 4096 bytes is 819200 bytes, far past four passes of a 0.2 s file (4 × 8820).
    for (int i = 0; i < 200; ++i)
    {
        const int32_t got = looping->Read(buffer, sizeof buffer);
        ASSERT_GT(got, 0) << "read " << i;
        total += size_t(got);
    }
    EXPECT_GT(total, 4 * looping->GetDataLength()) << "went round several times";
    EXPECT_FALSE(looping->IsFinished());

    auto once = OggOf(ogg);
    once->SetLoopCount(0);
    ReadPass(*once);
    // Filled with 9 first, so a zero-fill is visible.
    std::fill(std::begin(buffer), std::end(buffer), 9);
    EXPECT_EQ(once->Read(buffer, 100), 0);
    EXPECT_EQ(buffer[99], 0) << "the request is zero-filled";
    EXPECT_TRUE(once->IsFinished());

    // Seeking back restarts a pass; the time follows the reads.
    once->SeekTime(0.1f);
    EXPECT_NEAR(once->GetTime(), 0.1, 0.001);
    EXPECT_GT(once->Read(buffer, sizeof buffer), 0);
    EXPECT_GT(once->GetTime(), 0.1f);
}

TEST(krOggDecoder, ARequestShorterThanAFrameDeliversNothing)
{
    auto decoder = OggOf(sound::EncodeOgg({44100, 2, 0.1, 440.0, 0.5}));
    uint8_t buffer[4] = {9, 9, 9, 9};
    // 3 bytes is less than one 4-byte stereo 16-bit frame: 0 is returned, the request is zeroed
    // and the stream is not finished.
    EXPECT_EQ(decoder->Read(buffer, 3), 0);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_FALSE(decoder->IsFinished());
    EXPECT_EQ(decoder->Read(buffer, 4), 4);
}

// valid false means the decoder must log its line and report a zero format.
struct Expected
{
    bool valid;
    // Bytes one pass delivers: exactly, or at most when not exact.
    uint32_t bytes;
    bool exact;
};

TEST(krOggDecoder, HostileFilesGiveTheirLineAndEnd)
{
    const std::map<std::string, Expected> expected = {
        {"tone_mono_22050.ogg", {true, 66150, true}},
        {"tone_stereo_44100.ogg", {true, 88200, true}},
        {"no_samples.ogg", {true, 0, true}},
        // The dropped page leaves a gap that is read past.
        {"damaged_middle_page.ogg", {true, 10 * 44100, false}},
        {"truncated_in_audio.ogg", {true, 10 * 44100, false}},
        {"truncated_in_headers.ogg", {false, 0, true}},
        {"random.ogg", {false, 0, true}},
        {"wav_named.ogg", {false, 0, true}},
    };
    for (const sound::NamedSound& fixture : sound::OggFixtures())
    {
        SCOPED_TRACE(fixture.name);
        const auto it = expected.find(fixture.name);
        ASSERT_NE(it, expected.end()) << "no expectation";
        ConsoleLines console;
        auto decoder = OggOf(fixture.bytes);
        // With endless loops too, a file without data must not hang a read.
        uint8_t buffer[256];
        // This first read runs with endless loops and must return even for files without data;
        // SeekTime(0) then rewinds so the pass that follows is counted from the start.
        decoder->Read(buffer, sizeof buffer);
        decoder->SeekTime(0.0f);
        decoder->SetLoopCount(0);
        const Bytes pcm = ReadPass(*decoder);
        if (it->second.exact)
            EXPECT_EQ(pcm.size(), it->second.bytes);
        else
        {
            EXPECT_GT(pcm.size(), 0u);
            // Damaged files give some data, but less than the bound.
            EXPECT_LT(pcm.size(), it->second.bytes);
        }
        if (it->second.valid)
            EXPECT_EQ(console.Text(), "");
        else
        {
            EXPECT_EQ(console.Text(), "OGGLOADER: Audio\\Test.ogg is not a valid OGG file\n");
            EXPECT_EQ(decoder->GetFormat().blockAlign, 0);
            EXPECT_EQ(decoder->GetLength(), 0.0f);
            EXPECT_EQ(decoder->GetTime(), 0.0f);
        }
    }

    ConsoleLines console;
    // An empty stream is already rejected when the decoder is constructed, before any Read.
    krOggDecoder missing(krString(u"Gone.ogg"), std::make_unique<krEmptyReadStream>(krString(u"Gone.ogg")));
    EXPECT_EQ(console.Text(), "OGGLOADER: Gone.ogg is not a valid OGG file\n");
}

TEST(krOggDecoder, AnEmptyStreamWithEndlessLoopsReturnsZerosAndFinishes)
{
    // Zero duration: even with endless loops, one read returns 0 and finishes the decoder.
    auto decoder = OggOf(sound::EncodeOgg({22050, 1, 0.0, 440.0, 0.5}));
    EXPECT_EQ(decoder->GetDataLength(), 0u);
    uint8_t buffer[64];
    EXPECT_EQ(decoder->Read(buffer, 64), 0);
    EXPECT_TRUE(decoder->IsFinished());
}

} // namespace
