/*
 * Drives krGameLayer::Update and the layer's lifetime calls through LayerRig and checks the
 * effects: pausing in the background, the frame time handed to the script's OnUpdate under time
 * demo, fixed rate, cap and replay, the time-demo console report, the per-frame camera, smoothing
 * and Steam work, music updates while a menu is active, restart, and destroying or replacing the
 * layer. Script calls are read back through the rig's TakeCalls, which drains the recorded Lua
 * list. Phase counters added to the session scene show which world phases ran.
 */
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/net/krSteamLayer.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/root/replay/krReplay.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Counts the phase messages it hears; on krGameReset it may delete itself.
class PhaseCounter : public krMessageReceiver
{
    KR_CLASS(PhaseCounter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PhaseCounter>& messages)
    {
        messages.Handle<krUpdate, &PhaseCounter::OnUpdate>();
        messages.Handle<krUserInput, &PhaseCounter::OnUserInput>();
        messages.Handle<krGameReset, &PhaseCounter::OnReset>();
    }
    void OnUpdate(krUpdateData*) { ++updates; }
    void OnUserInput(krUserInputData* input) { inputs.push_back(*input); }
    void OnReset(krSignalData*)
    {
        ++resets;
        // Release(true) runs from inside the reset broadcast, so the scene has to tolerate an
        // entity deleting itself mid-iteration; the restart test relies on this.
        if (deleteOnReset) Release(true);
    }

    int32_t updates = 0;
    int32_t resets = 0;
    bool deleteOnReset = false;
    std::vector<krUserInputData> inputs;
};

// Matches by prefix because the MenuKeyDown lines carry index and flag arguments.
int CountPrefix(const std::vector<std::string>& calls, std::string_view prefix)
{
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.starts_with(prefix); }));
}

TEST(krGameLayerUpdate, ABackgroundSinglePlayerGameSleepsAndRunsOnlyInputAndScripts)
{
    LayerRig rig;
    auto window = std::make_unique<TestEngineWindow>();
    // A window that reports itself as not in the foreground; with the rig's default context (no
    // host id set) this pauses the layer.
    window->foreground = false;
    rig.engine.SetWindow(std::move(window));
    auto* counter = krAddToScene(*rig.layer->Scene, std::make_unique<PhaseCounter>());

    // While paused the world does not step, but input updates once and the scene hears one
    // user-input message. The script gets 40 MenuKeyDown lines, then MenuInput with the raw 0.05,
    // and one OnUpdate.
    rig.layer->Update(0.05f);
    EXPECT_TRUE(rig.layer->Paused);
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(rig.input.updates, 1);
    ASSERT_EQ(counter->inputs.size(), 1u);
    const std::vector<std::string> calls = rig.TakeCalls();
    EXPECT_EQ(CountPrefix(calls, "MenuKeyDown"), 40);
    EXPECT_EQ(CountPrefix(calls, "OnUpdate"), 1);
    EXPECT_EQ(calls.at(40), "MenuInput 0.05");

    // The same in a network game: no pause and no cap, the world steps.
    rig.context.hostId = 7;
    rig.layer->Update(0.5f);
    EXPECT_FALSE(rig.layer->Paused);
    EXPECT_EQ(counter->updates, 30);
}

TEST(krGameLayerUpdate, ARunWithoutAWindowNeverPauses)
{
    LayerRig rig;
    // No window is set, so nothing reports background and Paused stays false.
    rig.layer->Update(1.0f / 60.0f);
    EXPECT_FALSE(rig.layer->Paused);
}

TEST(krGameLayerUpdate, TheFrameTimeHandedOnFollowsTimeDemoFixedRateAndCap)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char16_t*, const char16_t*>> variables;
        bool replay;
        float dt;
        const char* onUpdate;
    };
    // TimeDemoFPS 50 hands on 1/50 = 0.02 whatever the frame, and FixedFPS 30 hands on 1/30 ≈
    // 0.033333. A rate of 0 or below keeps the real frame. Without these, a 0.5 s frame is capped
    // to 0.1 unless a replay player is set.
    const Case cases[] = {
        {"time demo", {{u"TimeDemo", u"1"}}, false, 0.016f, "OnUpdate 0.016129"},
        {"time demo rate", {{u"TimeDemo", u"1"}, {u"TimeDemoFPS", u"50"}}, false, 0.016f, "OnUpdate 0.02"},
        {"demo rate 0 keeps the frame",
         {{u"TimeDemo", u"1"}, {u"TimeDemoFPS", u"0"}},
         false,
         0.05f,
         "OnUpdate 0.05"},
        {"fixed 30", {{u"FixedFPS", u"30"}}, false, 0.01f, "OnUpdate 0.033333"},
        {"fixed 0", {{u"FixedFPS", u"0"}}, false, 0.01f, "OnUpdate 0.01"},
        {"fixed negative", {{u"FixedFPS", u"-30"}}, false, 0.01f, "OnUpdate 0.01"},
        {"capped", {}, false, 0.5f, "OnUpdate 0.1"},
        {"replay not capped", {}, true, 0.5f, "OnUpdate 0.5"},
    };
    for (const Case& c : cases)
    {
        LayerRig rig;
        for (const auto& [name, value] : c.variables)
            rig.Set(name, value);
        // A file that is missing gives an empty player.
        krReplay replay(krString(u"Replays\\none.krReplay"), &rig.context);
        if (c.replay) rig.context.replayPlayer = &replay;
        // Drains the calls made while the rig was built, so only this update's lines remain.
        rig.TakeCalls();
        rig.layer->Update(c.dt);
        const std::vector<std::string> calls = rig.TakeCalls();
        ASSERT_FALSE(calls.empty()) << c.what;
        // Compared by prefix, as Lua may print more digits than the expected text holds.
        EXPECT_EQ(calls.back().substr(0, std::string(c.onUpdate).size()), c.onUpdate) << c.what;
        // Detached before the replay goes out of scope at the end of the iteration.
        rig.context.replayPlayer = nullptr;
    }
}

TEST(krGameLayerUpdate, TheTimeDemoReportsEveryThirtyFrames)
{
    LayerRig rig;
    rig.Set(u"TimeDemo", u"1");
    // 60 frames of 0.016 s give two reports, one every 30 frames, each showing 1 / 0.016 = 62.50
    // as current and minimum.
    for (int i = 0; i < 60; ++i)
        rig.layer->Update(0.016f);
    EXPECT_EQ(rig.console.Count(u"FPSRep 1"), 1);
    EXPECT_EQ(rig.console.Count(u"FPSRep 2"), 1);
    EXPECT_EQ(rig.console.Count(u"CurFPS = 62.50"), 2);
    EXPECT_EQ(rig.console.Count(u"MinFPS = 62.50"), 2);
    EXPECT_EQ(rig.console.Count(u"MaxFPS"), 2);
    EXPECT_EQ(rig.console.Count(u"AvgFPS"), 2);
    EXPECT_EQ(rig.layer->TimeDemoStats.frameCount, 60);
    rig.Set(u"TimeDemo", u"0");
    // With TimeDemo off, the next update resets the stats: frame count 0 and shortest back to
    // 10000.
    rig.layer->Update(0.016f);
    EXPECT_EQ(rig.layer->TimeDemoStats.frameCount, 0);
    EXPECT_EQ(rig.layer->TimeDemoStats.shortest, 10000.0f);
}

TEST(krGameLayerUpdate, OneFrameUpdatesCamerasSmoothingAndSteamOnce)
{
    LayerRig rig;
    // Starts at 9. One update raises it to 10, a second leaves it at 10, and Leave drops it to 1.
    rig.engine.SetSmoothCount(9);
    // Counts Steam callback runs: one per update, two in all.
    SteamSendRecorder steam;
    rig.camera->position = {3.0f, 4.0f, 5.0f, 0.0f};
    rig.layer->Update(1.0f / 60.0f);
    // The camera's view follows its pose before the frame is drawn.
    const krMatrix34 view =
        krCamera::ComputeViewMatrix(rig.camera->position, rig.camera->orientation, rig.camera->scale);
    // Only the translation column is compared. The expected m[0][3] of 3 equals the camera's x.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rig.camera->view.m[row][3], view.m[row][3]);
    EXPECT_EQ(view.m[0][3], 3.0f);
    EXPECT_EQ(rig.engine.GetSmoothCount(), 10);
    rig.layer->Update(1.0f / 60.0f);
    EXPECT_EQ(rig.engine.GetSmoothCount(), 10);
    EXPECT_EQ(steam.callbackRuns, 2);
    rig.layer->Leave();
    EXPECT_EQ(rig.engine.GetSmoothCount(), 1);
    rig.layer->Enter();
    EXPECT_FLOAT_EQ(rig.layer->GetCover(), 1.5f);
}

TEST(krGameLayerUpdate, WhileTheMenuIsActiveEachMusicNodeGetsTheFrameAsAnUpdate)
{
    // Hears its updates from the layer.
    struct HeardMusic : krPlayMusic
    {
        void OnUpdate(const krUpdateData& update) override { heard.push_back(update); }
        std::vector<krUpdateData> heard;
    };
    LayerRig rig;
    HeardMusic first;
    HeardMusic second;
    HeardMusic idle;
    rig.context.music.activeNodes = {&first, &second};
    // Reset, with activeNodes cleared, before the ASSERTs below, so an early return leaves no
    // global pointing at these stack nodes.
    krAppSettings::Global().currentMenu =
        std::make_unique<krMenu>(krString(u"Menu\\Main.krMenu"), false, false);
    krAppSettings::Global().currentMenu->active = false;
    // With an inactive menu the music nodes get nothing.
    rig.layer->Update(0.0625f);
    EXPECT_TRUE(first.heard.empty());
    krAppSettings::Global().currentMenu->active = true;
    rig.layer->Update(0.0625f);
    krAppSettings::Global().currentMenu.reset();
    rig.context.music.activeNodes.clear();
    ASSERT_EQ(first.heard.size(), 1u);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_TRUE(idle.heard.empty()) << "only the active nodes";
    const krUpdateData& update = second.heard[0];
    // The frame arrives as one step: stepTime 0.0625, stepsPerSecond 1 / 0.0625 = 16, multiplier
    // 1, counter 0.
    EXPECT_EQ(update.stepTime, 0.0625f);
    EXPECT_EQ(update.stepsPerSecond, 16.0f);
    EXPECT_EQ(update.speedMultiplier, 1);
    EXPECT_EQ(update.stepCounter, 0);
}

TEST(krGameLayerUpdate, RestartResetsEveryEntityWhileSomeDeleteThemselves)
{
    LayerRig rig;
    std::vector<PhaseCounter*> counters;
    for (int i = 0; i < 3; ++i)
        counters.push_back(krAddToScene(*rig.layer->Scene, std::make_unique<PhaseCounter>()));
    counters[0]->deleteOnReset = true;
    const int32_t firstId = counters[0]->GetEntityId();
    // counters[1] in the main visible set and two grid columns give restart something to empty in
    // each.
    rig.layer->World->mainVisibleSet.visible = {counters[1]};
    rig.layer->World->mainVisibleSet.grid.columns.Resize(2);
    rig.layer->DriverLaunched = true;
    // counters[0] deletes itself while receiving krGameReset. The other two are still reset
    // exactly once, the iteration depth is back to 0, and the first id resolves to nothing.
    rig.layer->Restart();
    EXPECT_EQ(counters[1]->resets, 1);
    EXPECT_EQ(counters[2]->resets, 1);
    EXPECT_EQ(rig.layer->Scene->GetEntity(firstId), nullptr);
    EXPECT_EQ(rig.layer->Scene->GetIterationDepth(), 0);
    EXPECT_TRUE(rig.layer->World->mainVisibleSet.visible.empty());
    EXPECT_EQ(rig.layer->World->mainVisibleSet.grid.columns.GetCount(), 0u);
    EXPECT_FALSE(rig.layer->DriverLaunched);
}

TEST(krGameLayerUpdate, DeletingTheCurrentLayerLeavesNoCurrentProcess)
{
    LayerRig rig;
    EXPECT_EQ(rig.engine.GetCurrentMLP(), rig.layer);
    EXPECT_EQ(CommandLayer(rig.host.GetState()), rig.layer);
    // Destroying the layer clears both the engine's current process and the command layer bound
    // into the Lua state; a pointer left in either would outlive the layer.
    rig.context.gameLayer.reset();
    EXPECT_EQ(rig.engine.GetCurrentMLP(), nullptr);
    EXPECT_EQ(CommandLayer(rig.host.GetState()), nullptr);
}

TEST(krGameLayerUpdate, ALayerThatReplacesAnotherKeepsItsViewRay)
{
    LayerRig rig;
    // The new layer is made before the old one goes, as a level load does.
    rig.context.gameLayer = std::make_unique<krGameLayer>(&rig.context, krString(u"Maps\\World.KRW"),
                                                          krString(u"Scripts\\Race.krScript"), false);
    EXPECT_NE(rig.context.gameLayer->ViewRay, nullptr);
}

TEST(krGameLayerUpdate, TheLayerIsNamedAndBuildsItsWorld)
{
    // No debug mode and no slot; without a video device the world is no-render. Loading stays
    // incomplete until one LoadStep, which reports 1.0 and marks the layer loaded.
    LayerRig rig(false, false);
    EXPECT_EQ(rig.layer->GetName().View(), u"Game");
    EXPECT_TRUE(rig.layer->HasFlag(krMLPFlag::SkipEngineInput));
    EXPECT_EQ(rig.layer->Scene, rig.context.GetScene());
    EXPECT_EQ(rig.layer->WorldParams, &rig.layer->World->params);
    EXPECT_EQ(rig.layer->PhysicsWorld, &rig.layer->World->physicsWorld);
    EXPECT_TRUE(rig.layer->World->IsNoRender());
    EXPECT_FALSE(rig.layer->IsLoaded());
    EXPECT_FLOAT_EQ(rig.layer->LoadStep(), 1.0f);
    EXPECT_TRUE(rig.layer->IsLoaded());
}

} // namespace
