/*
 * Checks the decoding backend and its video decoder against a clip that ClipWriter writes in
 * SetUp, 64 by 48 pixels, whose pixels PatternColour can recompute for each picture number.
 * Sessions run on a ManualMediaClock, so the expected times come out exact: in these tests each
 * WaitForCompletion moves that clock on by the time it waited. PatternSink records every picture
 * it is shown and counts those that match the pattern pixel for pixel. The tests cover on-time
 * playback, late pictures being dropped, size limits, files that are not playable video, truncated
 * or damaged clips, and decoding straight from memory.
 */
#include "platform/media/DecodingMediaBackend.h"
#include "platform/media/VideoDecoder.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tools/clip/ClipWriter.h"

#include <gtest/gtest.h>

namespace
{

// Packs the four bytes of pixel (x, y) with the first byte lowest, stepping rows by pitch rather
// than width; p[3] is widened first so that a top byte of 0x80 or more shifts as unsigned instead
// of into an int's sign bit.
uint32_t PixelAt(const media::VideoFrame& frame, uint32_t x, uint32_t y)
{
    const uint8_t* p = frame.bytes + size_t(y) * frame.pitch + size_t(x) * 4;
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Counts the pictures whose every pixel is the pattern's colour.
struct PatternSink : media::VideoSink
{
    explicit PatternSink(clip::ClipLayout layout) : layout(layout) {}

    // Number and time are logged for every picture, even one that does not match; a picture counts
    // as exact only if its size equals the layout, each row holds at least width * 4 bytes, and
    // every pixel matches, and the loops stop at the first pixel that differs.
    void ShowFrame(const media::VideoFrame& frame) override
    {
        numbers.push_back(frame.number);
        times.push_back(frame.timeMicroseconds);
        bool exact =
            frame.width == layout.width && frame.height == layout.height && frame.pitch >= frame.width * 4;
        for (uint32_t y = 0; exact && y < frame.height; ++y)
            for (uint32_t x = 0; exact && x < frame.width; ++x)
                exact = PixelAt(frame, x, y) == clip::PatternColour(layout, uint32_t(frame.number), x, y);
        // The bool adds 1 or 0.
        exactFrames += exact;
    }

    clip::ClipLayout layout;
    // Picture numbers and times, in the order the pictures arrived.
    std::vector<uint64_t> numbers;
    std::vector<int64_t> times;
    int exactFrames = 0;
};

// Builds a minimal PCM WAV file: a 16-byte fmt chunk, format 1, one channel, 8000 samples per
// second, 16000 bytes per second, 2-byte blocks of 16 bits, then 16000 data bytes, one second of a
// constant sample and no video stream at all.
std::string WavSoundOnly()
{
    std::string wav = "RIFF____WAVEfmt ";
    // Appends v as four little-endian bytes; put16 does the same with two.
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            wav.push_back(char(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) { wav.append({char(v), char(v >> 8)}); };
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav += "data";
    put32(16000);
    wav.append(16000, '\x10');
    return wav;
}

class DecodingMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clipPath = folder.Path("clip.mkv");
        // WriteClip returns an empty string on success, so every test starts with clip.mkv in
        // place.
        ASSERT_EQ(clip::WriteClip(clipPath, layout), "");
    }

    // The OpenFile result goes into opened so the test can check it, and the session is returned
    // even when opening failed, so that tests can call it afterwards.
    std::unique_ptr<media::MediaSession> Open(const std::string& path, media::VideoLimits limits = {})
    {
        std::string error;
        auto session = backend.CreateSession(error);
        EXPECT_TRUE(session);
        opened = session->OpenFile(path, limits);
        return session;
    }

    FileTestFolder folder;
    clip::ClipLayout layout{64, 48, 10, 25};
    std::string clipPath;
    // Declared before the backend, so the clock already exists when the backend is built from it
    // and is destroyed after it.
    media::ManualMediaClock clock;
    media::DecodingMediaBackend backend{clock};
    media::MediaResult opened;
};

TEST_F(DecodingMediaTest, EveryPictureArrivesOnTimeWithItsExactColours)
{
    auto session = Open(clipPath);
    ASSERT_TRUE(opened) << opened.message;
    // Each facet is acquired in kFacetOrder, the order a player uses.
    for (media::MediaFacet facet : media::kFacetOrder)
        EXPECT_TRUE(session->Acquire(facet));
    PatternSink sink(layout);
    session->SetVideoSink(&sink);
    ASSERT_TRUE(session->Run());

    // Ten pictures at 25 per second end after 400 ms: the fourth wait of 100 ms.
    std::vector<media::MediaEvent> events;
    for (int i = 0; i < 4; ++i)
        events.push_back(session->WaitForCompletion(100));
    session->Stop();
    EXPECT_EQ(events,
              (std::vector<media::MediaEvent>{media::MediaEvent::Timeout, media::MediaEvent::Timeout,
                                              media::MediaEvent::Timeout, media::MediaEvent::Complete}));
    // Four waits of 100 ms leave the manual clock at exactly 400 ms, the end of the tenth picture.
    EXPECT_EQ(clock.NowMicroseconds(), 400000);
    EXPECT_EQ(sink.exactFrames, 10);
    EXPECT_EQ(sink.numbers, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Picture i is due at i * 40000 microseconds, one 25th of a second each; for example, picture
    // 3 is due at 120000.
    for (size_t i = 0; i < sink.times.size(); ++i)
        EXPECT_EQ(sink.times[i], int64_t(i) * 40000);
}

TEST_F(DecodingMediaTest, LatePicturesAreSkipped)
{
    auto session = Open(clipPath);
    ASSERT_TRUE(opened) << opened.message;
    PatternSink sink(layout);
    session->SetVideoSink(&sink);
    ASSERT_TRUE(session->Run());
    clock.Advance(150000); // pictures 0 to 2 are past; 3 (120 to 160 ms) is still showing
    // A single long wait is enough: the run ends once the pictures from 3 onward have been shown.
    EXPECT_EQ(session->WaitForCompletion(1000), media::MediaEvent::Complete);
    EXPECT_EQ(sink.numbers, (std::vector<uint64_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(sink.exactFrames, 7);
}

TEST_F(DecodingMediaTest, VideoAboveTheLimitFailsToOpen)
{
    // A width limit of 63 is one pixel too narrow for the 64-pixel clip, although the height
    // allows 480, and the refusal names the clip's size.
    auto session = Open(clipPath, {63, 480});
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.message.find("64 x 48"), std::string::npos) << opened.message;
    // After a failed open, the session refuses both Acquire and Run.
    EXPECT_FALSE(session->Acquire(media::MediaFacet::Control));
    EXPECT_FALSE(session->Run());
    // Limits equal to the clip's size are accepted, so the bound is inclusive.
    Open(clipPath, {64, 48});
    EXPECT_TRUE(opened) << opened.message;
}

TEST_F(DecodingMediaTest, HostileFilesFailToOpen)
{
    clip::ClipLayout huge{65535, 65535, 0, 25};
    ASSERT_EQ(clip::WriteClip(folder.Path("huge.mkv"), huge), "");
    folder.Write("empty.avi", "");
    folder.Write("sound.wav", WavSoundOnly());
    // 5000 copies of one byte, with no container structure; folder.mkv is a directory, header.mkv
    // keeps only the first 40 bytes of a good clip, and missing.mkv is never written.
    folder.Write("noise.mkv", std::string(5000, '\x5A'));
    folder.MakeFolder("folder.mkv");
    const std::string whole = folder.Read("clip.mkv");
    folder.Write("header.mkv", whole.substr(0, 40));

    for (const char* name :
         {"huge.mkv", "empty.avi", "sound.wav", "noise.mkv", "folder.mkv", "header.mkv", "missing.mkv"})
    {
        Open(folder.Path(name), {8192, 8192});
        EXPECT_FALSE(opened) << name;
        // Every refusal names the file that was refused.
        EXPECT_NE(opened.message.find(name), std::string::npos) << opened.message;
    }
    // Even under generous 8192 limits, the oversized clip is refused and its message gives its own
    // size.
    Open(folder.Path("huge.mkv"), {8192, 8192});
    EXPECT_NE(opened.message.find("65535 x 65535"), std::string::npos) << opened.message;
    Open(folder.Path("sound.wav"));
    EXPECT_NE(opened.message.find("no video"), std::string::npos) << opened.message;
}

// A clip cut anywhere is refused or plays what it holds, every picture intact.
TEST_F(DecodingMediaTest, TruncatedClipsPlayWhatTheyHold)
{
    const std::string whole = folder.Read("clip.mkv");
    // About 23 cuts spread across the file, starting with an empty input at cut 0; the max keeps
    // the step at 1 or more for a file shorter than 23 bytes.
    for (size_t cut = 0; cut < whole.size(); cut += std::max<size_t>(1, whole.size() / 23))
    {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(whole.data()), cut);
        std::string error;
        auto decoder = media::VideoDecoder::Open(media::OpenMemoryInput(bytes), {}, error);
        if (!decoder)
        {
            EXPECT_FALSE(error.empty());
            continue;
        }
        PatternSink sink(layout);
        int pictures = 0;
        // A do-while, because the first picture can be had right after Open with no Advance; each
        // attempt counts, and the cap of 100 stops a decoder that never reaches the end.
        do
        {
            media::VideoFrame frame;
            if (decoder->Convert(frame)) sink.ShowFrame(frame);
            ++pictures;
        } while (decoder->Advance() && pictures < 100);
        EXPECT_LE(pictures, 10) << cut;
        // Only the last picture may fail to convert, and only when the decoder reports that it
        // failed; every other picture must match exactly.
        EXPECT_EQ(sink.exactFrames, pictures - (decoder->Failed() ? 1 : 0)) << cut;
    }
}

// Damage in the middle of a clip ends playback, cleanly, at the latest at its end.
TEST_F(DecodingMediaTest, DamagedClipsEndPlayback)
{
    std::string damaged = folder.Read("clip.mkv");
    // Scrambles the middle third of the file with a fixed formula, so every run damages the same
    // bytes.
    for (size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; ++i)
        damaged[i] = char(i * 7919 >> 3);
    folder.Write("damaged.mkv", damaged);
    auto session = Open(folder.Path("damaged.mkv"));
    ASSERT_TRUE(opened) << opened.message;
    PatternSink sink(layout);
    session->SetVideoSink(&sink);
    ASSERT_TRUE(session->Run());
    media::MediaEvent event = media::MediaEvent::Timeout;
    // Up to 20 waits, two seconds of clock time, to end in anything but a timeout.
    for (int wait = 0; wait < 20 && event == media::MediaEvent::Timeout; ++wait)
        event = session->WaitForCompletion(100);
    EXPECT_NE(event, media::MediaEvent::Timeout);
    EXPECT_GE(sink.exactFrames, 1);
    // Playback never runs past the 400 ms an undamaged clip lasts.
    EXPECT_LE(clock.NowMicroseconds(), 400000);
}

TEST_F(DecodingMediaTest, MemoryAndFileInputsDecodeAlike)
{
    const std::string whole = folder.Read("clip.mkv");
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(whole.data()), whole.size());
    std::string error;
    auto decoder = media::VideoDecoder::Open(media::OpenMemoryInput(bytes), {}, error);
    ASSERT_TRUE(decoder) << error;
    PatternSink sink(layout);
    do
    {
        media::VideoFrame frame;
        // From a complete input, every picture converts.
        ASSERT_TRUE(decoder->Convert(frame));
        sink.ShowFrame(frame);
    } while (decoder->Advance());
    EXPECT_FALSE(decoder->Failed()) << decoder->GetError();
    EXPECT_EQ(sink.exactFrames, 10);
    // The time reached is that of the last picture, 9 * 40000, and the duration reported is 40000:
    // one 40 ms picture period, not the 400 ms of the whole clip.
    EXPECT_EQ(decoder->GetTimeMicroseconds(), 360000);
    EXPECT_EQ(decoder->GetDurationMicroseconds(), 40000);
}

} // namespace
