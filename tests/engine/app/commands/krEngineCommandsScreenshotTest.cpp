/*
 * Tests the screenshot writer in two ways. WriteScreenshotTGA's byte layout is checked on its own.
 * TakeScreenshot is checked through the fixture: it reads the front buffer from the rig's
 * ScriptedVideo, picks a free Shot name, restarts the frame timer and writes into the
 * TestWriteFolder. The fixture gives the rig a 3 by 2 screen and records what the console hub
 * prints. Tests then make the capture fail, the write fail or the sizes disagree, and check the
 * files left behind and the lines printed.
 */
#include "engine/app/commands/krEngineCommandsScreenshot.h"
#include "engine/core/io/krMemoryStream.h"
#include "tests/engine/app/commands/krEngineCommandsTestFiles.h"
#include "tests/engine/app/commands/krScriptedVideo.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Writes into a memory stream and copies its bytes out, so a whole file can be compared as one
// string.
std::string TGABytes(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    krMemoryWriteStream stream;
    WriteScreenshotTGA(stream, pixels, width, height);
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

class ScreenshotTest : public ::testing::Test
{
protected:
    ScreenshotTest()
    {
        auto owned = std::make_unique<ScriptedVideo>();
        // A raw pointer is kept because the rig takes ownership; tests change the screen through
        // it.
        video = owned.get();
        rig.InitDevices(std::move(owned));
        // A 3 x 2 screen: top row first, A8R8G8B8.
        video->frontBuffer = {0xFF010203, 0xFF040506, 0xFF070809, 0x800A0B0C, 0x800D0E0F, 0x80101112};
        video->frontWidth = 3;
        video->frontHeight = 2;
        hub.AddSink(&sink);
    }

    bool Shoot() { return TakeScreenshot(rig.engine, &hub); }

    TestWriteFolder files;
    EngineRig rig;
    ScriptedVideo* video = nullptr;
    krConsoleHub hub;
    RecordingSink sink;
};

TEST(ScreenshotFile, HeaderThenBottomRowFirstInBlueGreenRed)
{
    const std::string bytes =
        TGABytes({0xFF010203, 0xFF040506, 0xFF070809, 0x800A0B0C, 0x800D0E0F, 0x80101112}, 3, 2);
    // The expected file is an 18-byte header and then the pixels. The header has image type 2,
    // width 3 and height 2 as little-endian 16-bit values, and 24 bits per pixel (0x18). The
    // pixels follow bottom row first, each as blue, green, red, with alpha dropped.
    const std::string expected = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\x18\0", 18) +
                                 "\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10" +
                                 "\x03\x02\x01\x06\x05\x04\x09\x08\x07";
    EXPECT_EQ(bytes, expected);

    // A 1024 x 768 screen checks that sizes above 255 fill both header bytes.
    std::vector<uint32_t> screen(size_t(1024) * 768, 0);
    screen[size_t(767) * 1024] = 0x00ABCDEF; // bottom-left
    const std::string full = TGABytes(screen, 1024, 768);
    // 2359314 is 18 header bytes plus 1024 * 768 * 3 = 2359296 pixel bytes.
    ASSERT_EQ(full.size(), 2359314u);
    // Width 1024 is 0x0400 and height 768 is 0x0300, low byte first.
    EXPECT_EQ(full.substr(12, 4), std::string("\x00\x04\x00\x03", 4));
    // The buffer's last row, starting at index 767 * 1024, is written first, so its left pixel
    // 0x00ABCDEF follows the header directly as EF CD AB.
    EXPECT_EQ(full.substr(18, 3), "\xEF\xCD\xAB");
}

TEST_F(ScreenshotTest, NamesTakeTheFirstFreeNumberWithFourDigitsAtLeast)
{
    // Shot0001 exists, so the first shot takes 0002 and the existing file is left as it was.
    files.Put(u"Shot0001.TGA", "kept");
    EXPECT_TRUE(Shoot());
    EXPECT_TRUE(Shoot());
    EXPECT_EQ(files.Get(u"Shot0001.TGA"), "kept");
    // 18 header bytes plus 3 * 2 pixels of 3 bytes each: 36 bytes.
    EXPECT_EQ(files.Get(u"Shot0002.TGA").size(), 18u + 3 * 2 * 3);
    EXPECT_TRUE(files.Has(u"Shot0003.TGA"));

    // Fills every name from 1 to last, so the first free one is last + 1.
    const auto putUpTo = [this](int last)
    {
        for (int n = 1; n <= last; ++n)
            files.Put(std::u16string(krString::Format(u"Shot%04d.TGA", n).View()), "");
    };
    putUpTo(9);
    EXPECT_EQ(FindScreenshotName().View(), u"Shot0010.TGA");
    putUpTo(999);
    // After Shot0999 comes Shot1000, which has four digits already and needs no padding.
    EXPECT_EQ(FindScreenshotName().View(), u"Shot1000.TGA");
    // Choosing names prints nothing.
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(ScreenshotTest, TheFrameTimerRestartsWhetherOrNotAFileIsWritten)
{
    // Counted from the current value, because the rig may have started the clock already.
    const int starts = rig.clock->starts;
    video->captureFails = true;
    EXPECT_FALSE(Shoot());
    // The clock restarted even though the capture failed, and nothing was written or printed.
    EXPECT_EQ(rig.clock->starts, starts + 1);
    EXPECT_FALSE(files.Has(u"Shot0001.TGA"));
    EXPECT_TRUE(sink.lines.empty());

    video->captureFails = false;
    EXPECT_TRUE(Shoot());
    EXPECT_EQ(rig.clock->starts, starts + 2);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReported)
{
    files.refuseWrites = true;
    EXPECT_FALSE(Shoot());
    // The name is picked before the write fails, so the message names Shot0001.
    EXPECT_EQ(sink.lines, std::vector<std::u16string>{u"^1screenshot: Shot0001.TGA could not be written"});
}

TEST_F(ScreenshotTest, ACaptureThatDoesNotFitItsSizesIsNotSaved)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        size_t pixels;
    };
    // Each case breaks the match between the sizes and the buffer: zero width, negative height,
    // one pixel short. The last is 70000 x 1, whose buffer fits but whose width is above the 65535
    // a 16-bit header field holds.
    const Case cases[] = {{0, 2, 6}, {3, -2, 6}, {3, 2, 5}, {70000, 1, 70000}};
    for (const Case& c : cases)
    {
        video->frontBuffer.assign(c.pixels, 0);
        video->frontWidth = c.width;
        video->frontHeight = c.height;
        EXPECT_FALSE(Shoot()) << c.width << " x " << c.height;
    }
    EXPECT_FALSE(files.Has(u"Shot0001.TGA"));
    // Each refused capture prints one line.
    EXPECT_EQ(sink.lines.size(), 4u);
}

} // namespace
