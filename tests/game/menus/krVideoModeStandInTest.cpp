/*
 * Checks how video mode texts turn into sizes and how applying a mode acts on the engine.
 * "desktop", in any case, gives the test video's desktop size, or 0 x 0 without a video; "window"
 * gives ResX and ResY; and "WxH", with an optional "@depth", gives its numbers, with a missing
 * number read as 0. ApplyVideoMode restarts the frame clock on every call and resizes the device
 * only when one exists.
 */
#include "game/menus/krVideoModeStandIn.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krVideoModeStandIn, ModeTextsGiveAWidthAndAHeight)
{
    // A test video whose desktop size is 1920 x 1080.
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    krVariables.Set(krString(u"ResX"), krString(u"1152"));
    krVariables.Set(krString(u"ResY"), krString(u"864"));
    struct Case
    {
        const char16_t* text;
        bool withVideo;
        int32_t width, height;
    };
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
            ParseVideoModeText(krString(c.text), c.withVideo ? video.get() : nullptr);
        EXPECT_EQ(size.width, c.width) << krString(c.text).ToUtf8();
        EXPECT_EQ(size.height, c.height) << krString(c.text).ToUtf8();
    }
}

TEST(krVideoModeStandIn, TheModeCreatesTheRendererOnTheEngineWindow)
{
    krEngine& engine = krEngine::Global();
    // The reference lets the test count clock starts after ownership moves to the engine.
    auto owned = std::make_unique<ScriptedClock>();
    const ScriptedClock& clock = *owned;
    engine.SetClock(std::move(owned));

    // Without a device only the frame timer restarts.
    ApplyVideoMode();
    EXPECT_EQ(clock.starts, 1);

    // A windowed client area of 640 x 480.
    engine.SetWindow(std::make_unique<TestEngineWindow>());
    engine.Init(MakeTestVideo(), nullptr, nullptr);
    auto* video = static_cast<D3D9Video*>(engine.GetVideo());
    // No "VideoMode": the desktop.
    ApplyVideoMode();
    EXPECT_EQ(clock.starts, 2);
    EXPECT_EQ(video->Width, 1920);
    EXPECT_EQ(video->Height, 1080);

    krVariables.Set(krString(u"VideoMode"), krString(u"800x600@32"));
    ApplyVideoMode();
    EXPECT_EQ(video->Width, 800);
    EXPECT_EQ(video->Height, 600);
    // Releases the test device and puts an engine timer clock back in place of the scripted clock.
    engine.ReleaseDevices();
    engine.SetClock(CreateEngineTimerClock());
}

} // namespace
