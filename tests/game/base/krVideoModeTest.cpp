/*
 * Checks ParseVideoMode, which turns a mode text into a width and height, using a test video
 * device and settings with ResX 1152 and ResY 864.
 */
#include "game/base/video/krVideoMode.h"
#include "engine/core/config/krPropertyTable.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <memory>

TEST(krVideoMode, ModeTextsGiveAWidthAndAHeight)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    krPropertyTable settings;
    settings.Set(krString(u"ResX"), krString(u"1152"));
    settings.Set(krString(u"ResY"), krString(u"864"));
    struct Case
    {
        const char16_t* text;
        bool withVideo;
        int32_t width, height;
    };
    // "desktop" in any case takes the device's desktop size, or 0 by 0 without a device; "window"
    // reads ResX and ResY even without one; WxH ignores anything after the height, and a missing
    // side is 0.
    const Case cases[] = {
        {u"desktop", true, 1920, 1080}, {u"DeskTop", true, 1920, 1080},
        {u"desktop", false, 0, 0},      {u"window", false, 1152, 864},
        {u"1024x768", true, 1024, 768}, {u"1280x720@32", true, 1280, 720},
        {u"x768", true, 0, 768},        {u"1024x", true, 1024, 0},
        {u"800", true, 800, 0},         {u"", true, 0, 0},
    };
    for (const Case& c : cases)
    {
        const krVideoModeSize size =
            ParseVideoMode(krString(c.text), c.withVideo ? video.get() : nullptr, settings);
        EXPECT_EQ(size.width, c.width) << krString(c.text).ToUtf8();
        EXPECT_EQ(size.height, c.height) << krString(c.text).ToUtf8();
    }
}
