#include "game/root/krGameLayerStandIn.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krGameLayerStandIn, TheSmoothingWindowGrowsPerGameFrameAndRestartsWhenTheLayerLeaves)
{
    EngineRig rig;
    krGameLayerStandIn game(rig.engine);
    rig.engine.PushMLP(&game, true);
    // Ten frames of 1 s, then much shorter ones: the window shows how far back the
    // mean reaches.
    rig.clock->times = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.1f};
    rig.Frames(10);
    EXPECT_EQ(rig.engine.GetSmoothCount(), 10);
    rig.Frames(1);
    // The expected mean, traced: the newest 0.1 s has weight 1 and the nine 1 s frames before it
    // have weights 1/2 down to 1/512. The numerator is 0.1 + (1 - 1/512), and the ten weights sum
    // to 1023/512.
    const float wholeRing = (0.1f + (1.0f - 1.0f / 512.0f)) / (1023.0f / 512.0f);
    EXPECT_NEAR(rig.engine.GetSmoothedTime(), wholeRing, 1e-6f);

    LoggingMLP menu(rig.log, "menu");
    rig.engine.SetMLP(&menu, true);
    // Replacing the layer restarts the window before any frame runs, so the next frame's mean is
    // that frame's 0.1 s alone.
    EXPECT_EQ(rig.engine.GetSmoothCount(), 1);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.engine.GetSmoothedTime(), 0.1f);
}

TEST(krGameLayerStandIn, TheLayerCoversTheScreenAndRunsTheInputPassItself)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP menu(rig.log, "menu");
    rig.engine.PushMLP(&menu, false);
    krGameLayerStandIn game(rig.engine);
    rig.engine.PushMLP(&game, true);
    EXPECT_EQ(game.GetCover(), 1.5f);
    rig.log.clear();
    const int reads = rig.input.system.GetKeyboard().GetReadCount();
    rig.Frames(1);
    // Between the console's update and render, the menu under the layer is neither updated nor
    // rendered, only removed.
    EXPECT_EQ(rig.log, (EventLog{"console.Update", "menu.OnRemoved", "console.Render"}));
    EXPECT_EQ(rig.input.system.GetKeyboard().GetReadCount(), reads + 1)
        << "one input pass, from the layer's own step";
}

TEST(krGameLayerStandIn, DestroyingTheCurrentLayerLeavesNoMLP)
{
    // Declared before the rig so it outlives the rig and still holds the line from the last frame.
    ConsoleCapture console;
    EngineRig rig;
    rig.InitDevices();
    {
        krGameLayerStandIn game(rig.engine);
        rig.engine.PushMLP(&game, true);
        rig.Frames(1);
    }
    EXPECT_EQ(rig.engine.GetCurrentMLP(), nullptr);
    rig.Frames(1);
    EXPECT_EQ(console.Count(u"krEngine: No MLP loaded!"), 1);
}

} // namespace
