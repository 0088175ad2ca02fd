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
    // texture (4096 on the test adapter), as the options hold it later.
    {
        ConsoleCapture console;
        krVariables.Set(krString(u"VideoMode"), krString(u"100000x100000"));
        ApplyVideoMode();
        EXPECT_EQ(video->Width, 4096);
        EXPECT_EQ(video->Height, 4096);
        EXPECT_EQ(console.Count(u"Cannot create renderer"), 0);
        krVariables.Set(krString(u"VideoMode"), krString());
    }
    // No "VideoMode": the desktop.
    ApplyVideoMode();
    EXPECT_EQ(clock.starts, 3);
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
