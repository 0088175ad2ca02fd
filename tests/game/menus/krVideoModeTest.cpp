#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krVideoOptions.h"
#include "tests/engine/runtime/krEngineTestRig.h"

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
    // No "VideoMode": the desktop.
    ApplyVideoMode();
    EXPECT_EQ(clock.starts, 2);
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
