#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krVideoOptions.h"
#include "tests/engine/runtime/krEngineTestRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

TEST(krVideoMode, TheModeCreatesTheRendererOnTheEngineWindow)
{
    krEngine& engine = krEngine::Global();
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
    // A size beyond the device at the first creation is held to the largest
    // the test adapter makes and draws (4096-texel sides; a frame's targets in
    // half of its 512 MB), as the options hold it later, and said once
    // however often it is applied.
    {
        ConsoleCapture console;
        krVariables.Set(krString(u"VideoMode"), krString(u"99999x99999"));
        ApplyVideoMode();
        ApplyVideoMode();
        EXPECT_EQ(video->Width, 2048);
        EXPECT_EQ(video->Height, 2048);
        EXPECT_EQ(console.Count(u"Cannot create renderer"), 0);
        EXPECT_EQ(
            console.Count(u"Video mode 99999x99999 is larger than the device can take; 2048x2048 is used"),
            1);
        krVariables.Set(krString(u"VideoMode"), krString());
    }
    // No "VideoMode": the desktop.
    ApplyVideoMode();
    EXPECT_EQ(clock.starts, 4);
    EXPECT_EQ(video->Width, 1920);
    EXPECT_EQ(video->Height, 1080);

    krVariables.Set(krString(u"VideoMode"), krString(u"800x600@32"));
    ApplyVideoMode();
    EXPECT_EQ(video->Width, 800);
    EXPECT_EQ(video->Height, 600);
    // The renderer's listener leaves an empty one where none was set.
    krVariables.Set(krString(u"VideoMode"), krString());
    ApplyVideoMode();
    EXPECT_EQ(video->Width, 1920);
    engine.ReleaseDevices();
    engine.SetClock(CreateEngineTimerClock());
}

} // namespace
