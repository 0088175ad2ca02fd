/*
 * Checks the world scene a krGameLayer builds: how Advance turns frame time into fixed steps and
 * which phase messages each step sends, how the step length follows StepSize, the speed multiplier
 * and the engine time factor, how unusable rates and times are refused, how pause, the direct
 * network session and the menu script fit into a step, and which entities and textures exist with
 * and without a video device. A PhaseRecorder added to the session scene notes every phase it
 * hears. Its optional probe is evaluated at each phase, which lets a test see state between
 * phases.
 */
#include "engine/runtime/krEngineHooks.h"
#include "game/fx/environment/krAlphaBlend.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krRenderUtils.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/hud/krGameHUD.h"
#include "game/world/objects/krWorldRender.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestNetServer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

namespace
{

// Notes every phase message it hears, in order.
// Handles krRender and nothing else.
class Drawing : public krMessageReceiver
{
    KR_CLASS(Drawing, krMessageReceiver)
public:
    // Its only handler is krRender; the id test expects such an entity to land on the racing
    // scene's plain render list.
    static void DeclareMessages(krMessageDeclarer<Drawing>& messages)
    {
        messages.Handle<krRender, &Drawing::OnRender>();
    }
    void OnRender(krRenderContext*) {}
};

// Notes each step phase with a copy of its step data and keeps the update counter from krUpdate;
// user input is noted by name only.
class PhaseRecorder : public krMessageReceiver
{
    KR_CLASS(PhaseRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PhaseRecorder>& messages)
    {
        messages.Handle<krUserInput, &PhaseRecorder::OnUserInput>();
        messages.Handle<krPreUpdate, &PhaseRecorder::OnPreUpdate>();
        messages.Handle<krUpdate, &PhaseRecorder::OnUpdate>();
        messages.Handle<krPreStepUpdate, &PhaseRecorder::OnPreStepUpdate>();
        messages.Handle<krPostUpdate, &PhaseRecorder::OnPostUpdate>();
        messages.Handle<krFinalUpdate, &PhaseRecorder::OnFinalUpdate>();
    }
    void OnUserInput(krUserInputData*) { calls.emplace_back("UserInput"); }
    void OnPreUpdate(krStepData* step) { Note("PreUpdate", *step); }
    void OnUpdate(krUpdateData* update)
    {
        Note("Update", *update);
        stepIndices.push_back(update->stepCounter);
    }
    void OnPreStepUpdate(krStepData* step) { Note("PreStepUpdate", *step); }
    void OnPostUpdate(krStepData* step) { Note("PostUpdate", *step); }
    void OnFinalUpdate(krStepData* step) { Note("FinalUpdate", *step); }

    void Note(const char* name, const krStepData& step)
    {
        // name + probe() builds a std::string from the C string and the probe's suffix.
        calls.emplace_back(probe ? name + probe() : name);
        steps.push_back(step);
    }

    // What each step phase adds to its name; none when empty.
    std::function<std::string()> probe;

    std::vector<std::string> calls;
    std::vector<krStepData> steps;
    std::vector<int32_t> stepIndices;
};

PhaseRecorder* AddRecorder(LayerRig& rig)
{
    auto* recorder = krAddToScene(*rig.layer->Scene, std::make_unique<PhaseRecorder>());
    // Makes the recorder a scene member before the world advances, so the first step already
    // reaches it.
    rig.layer->Scene->FlushPendingAdds();
    return recorder;
}

// Drops exact matches only, so probe-tagged names are kept.
std::vector<std::string> Without(const std::vector<std::string>& calls, const char* name)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (call != name) kept.push_back(call);
    return kept;
}

TEST(krGameLayerWorld, EachStepSendsThePhasesInOrderAndTheFinalUpdateAfterIt)
{
    LayerRig rig;
    PhaseRecorder* recorder = AddRecorder(rig);
    const float h = rig.layer->World->GetStepLength();
    // 1.5 step lengths run two steps: the first leaves half a step, and the second overshoots and
    // carries the excess as debt.
    EXPECT_EQ(rig.layer->World->Advance(h * 1.5f), 2);
    const std::vector<std::string> step = {"PreUpdate", "Update", "PreStepUpdate", "PostUpdate",
                                           "FinalUpdate"};
    std::vector<std::string> two = step;
    two.insert(two.end(), step.begin(), step.end());
    EXPECT_EQ(Without(recorder->calls, "UserInput"), two);
    // The engine's input pass runs once per world step.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "UserInput"), 2);
    // The update counter reads 0, 1 across the two updates and stepIndex ends at 2; each step
    // reports 60 steps per second and multiplier 1.
    EXPECT_EQ(recorder->stepIndices, (std::vector<int32_t>{0, 1}));
    EXPECT_FLOAT_EQ(recorder->steps[0].stepsPerSecond, 60.0f);
    EXPECT_EQ(recorder->steps[0].speedMultiplier, 1);
    EXPECT_EQ(rig.layer->World->stepIndex, 2);
}

TEST(krGameLayerWorld, TheWorldClockFollowsTheRateAndCarriesTheOvershoot)
{
    {
        LayerRig rig;
        rig.Set(u"StepSize", u"60");
        krWorldScene& world = *rig.layer->World;
        const float h = world.GetStepLength();
        EXPECT_EQ(h, 1.0f / 60.0f);
        // Exactly one step length runs one step and leaves 0. Then 0.02 s at h = 1/60 runs two
        // steps and carries 0.02 - 2/60 ≈ -0.013333, and a zero frame runs none.
        EXPECT_EQ(world.Advance(h), 1);
        EXPECT_EQ(world.accumulator, 0.0f);
        EXPECT_EQ(world.Advance(0.02f), 2);
        EXPECT_NEAR(world.accumulator, -0.013333336f, 1e-6f);
        EXPECT_EQ(world.Advance(0.0f), 0);
    }
    struct Case
    {
        const char* what;
        int32_t multiplier;
        float slowMotion;
        float stepLength;
        int32_t steps; // for a frame of 1/30 s
    };
    // Each frame is 1/30 s less 1e-5, just under a whole number of steps, and the count still
    // rounds up. Multiplier 2 or slow motion 0.5 both give a 1/120 step and 4 steps (3.9988 of
    // them); plain 1/60 gives 2 (1.9994).
    const Case cases[] = {
        {"multiplier 2", 2, 1.0f, 1.0f / 120.0f, 4},
        {"slow motion 0.5", 1, 0.5f, 1.0f / 120.0f, 4},
        {"plain", 1, 1.0f, 1.0f / 60.0f, 2},
    };
    for (const Case& c : cases)
    {
        LayerRig rig;
        rig.layer->World->speedMultiplier = c.multiplier;
        rig.engine.SetTimeFactor(c.slowMotion);
        EXPECT_FLOAT_EQ(rig.layer->World->GetStepLength(), c.stepLength) << c.what;
        EXPECT_EQ(rig.layer->World->Advance(1.0f / 30.0f - 1e-5f), c.steps) << c.what;
    }
}

TEST(krGameLayerWorld, ARateWithoutAUsableStepRunsNothingAndSaysSoOncePerStretch)
{
    struct Case
    {
        const char* what;
        const char16_t* stepSize;
        int32_t multiplier;
        float slowMotion;
    };
    // Refused rates: zero, negative, NaN, 1e39 (which overflows a float), multiplier 0 and time
    // factor 0. StepSize 1e30 gives a step of about 1e-30 s.
    const Case cases[] = {
        {"StepSize 0", u"0", 1, 1.0f},       {"StepSize -60", u"-60", 1, 1.0f},
        {"StepSize NaN", u"nan", 1, 1.0f},   {"StepSize infinite", u"1e39", 1, 1.0f},
        {"multiplier 0", u"60", 0, 1.0f},    {"slow motion 0", u"60", 1, 0.0f},
        {"StepSize tiny", u"1e30", 1, 1.0f},
    };
    for (const Case& c : cases)
    {
        LayerRig rig;
        PhaseRecorder* recorder = AddRecorder(rig);
        rig.Set(u"StepSize", c.stepSize);
        krWorldScene& world = *rig.layer->World;
        world.speedMultiplier = c.multiplier;
        rig.engine.SetTimeFactor(c.slowMotion);
        // Only the tiny case starts with a full second banked, so the refusal cannot be put down
        // to having no time to spend.
        world.accumulator = c.stepSize == std::u16string_view(u"1e30") ? 1.0f : 0.0f;
        const float before = world.accumulator;
        // Two refused frames bring no steps, no phases and no change to the accumulator, and the
        // console warns once, not twice.
        EXPECT_EQ(world.Advance(0.5f), 0) << c.what;
        EXPECT_EQ(world.Advance(0.5f), 0) << c.what;
        EXPECT_EQ(world.accumulator, before) << c.what;
        EXPECT_TRUE(recorder->calls.empty()) << c.what;
        EXPECT_EQ(rig.console.Count(u"is not usable"), 1) << c.what;
        // A usable rate ends the stretch; the next bad one speaks again.
        rig.Set(u"StepSize", u"60");
        world.speedMultiplier = 1;
        rig.engine.SetTimeFactor(1.0f);
        world.accumulator = 0.0f;
        // A good rate runs a step and ends the stretch, so the next bad rate warns again.
        EXPECT_EQ(world.Advance(0.01f), 1) << c.what;
        rig.Set(u"StepSize", u"0");
        EXPECT_EQ(world.Advance(0.01f), 0) << c.what;
        EXPECT_EQ(rig.console.Count(u"is not usable"), 2) << c.what;
    }
    LayerRig rig;
    // NaN and infinite frame times run nothing and leave the accumulator at 0.
    for (float time : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(rig.layer->World->Advance(time), 0);
    EXPECT_EQ(rig.layer->World->accumulator, 0.0f);
}

TEST(krGameLayerWorld, WhilePausedStepsPollButTheWorldStandsStill)
{
    LayerRig rig;
    PhaseRecorder* recorder = AddRecorder(rig);
    rig.Set(u"IntPause", u"1");
    krWorldScene& world = *rig.layer->World;
    // With IntPause 1 both steps still run, but they send only FinalUpdate and stepIndex stays 0.
    // Unpaused, the next update's counter starts at 0.
    EXPECT_EQ(world.Advance(world.GetStepLength() * 1.5f), 2);
    EXPECT_EQ(Without(recorder->calls, "UserInput"),
              (std::vector<std::string>{"FinalUpdate", "FinalUpdate"}));
    EXPECT_EQ(world.stepIndex, 0);
    rig.Set(u"IntPause", u"0");
    EXPECT_EQ(world.Advance(world.GetStepLength()), 1);
    EXPECT_EQ(recorder->stepIndices, std::vector<int32_t>{0});
}

TEST(krGameLayerWorld, EachStepReceivesFromTheDirectSessionAfterInputAndFlushesTheServerLast)
{
    LayerRig rig;
    rig.context.udpServer = MakeTestNetServer();
    rig.context.udpClient = MakeTestNetClient();
    krNetClientConnection& client = *rig.context.udpClient;
    krNetConnectionManager& server = *rig.context.udpServer;
    // The server's receive shows as the first client's close, its flush as what
    // the second was sent; the client's receive as the server's close it read.
    const krNetConnection& closing = AddTestNetClient(server, 5);
    const net::Handle stream = AddTestNetClient(server, 6).tcpSocket;
    TestNetSockets().QueueClose(closing.tcpSocket);
    const std::vector<uint8_t> byte{1};
    server.SendReliable(1, 2, byte, 6, 0);
    PhaseRecorder* recorder = AddRecorder(rig);
    // Tags each phase with the first client's state, the bytes sent on the second client's socket,
    // and whether the client read the server's close.
    recorder->probe = [&]
    {
        return std::string(closing.IsOpen() ? " open " : " closed ") +
               std::to_string(TestNetSockets().Sent(stream).size()) +
               (client.GetSilence() == krNetClientConnection::kClosedSilence ? " heard" : "");
    };
    TestNetSockets().QueueClose(client.GetStream());
    krWorldScene& world = *rig.layer->World;
    EXPECT_EQ(world.Advance(world.GetStepLength()), 1);
    // Paused, the connections are still served.
    rig.Set(u"IntPause", u"1");
    server.SendReliable(1, 2, byte, 6, 0);
    // Clears the heard marker, so the paused step has to read the queued close anew to show it.
    client.SetSilence(0.0f);
    TestNetSockets().QueueClose(client.GetStream());
    EXPECT_EQ(world.Advance(world.GetStepLength()), 1);
    // In the first step the first client is already closed and the client has heard by PreUpdate,
    // so receiving runs after input (UserInput comes first) and before the phases. The sent count
    // stays 0 through PostUpdate and reads 13 at FinalUpdate, so the flush lands after PostUpdate.
    // The paused step sends only FinalUpdate, and the second send brings the count to 26.
    EXPECT_EQ(Without(recorder->calls, "UserInput"),
              (std::vector<std::string>{"PreUpdate closed 0 heard", "Update closed 0 heard",
                                        "PreStepUpdate closed 0 heard", "PostUpdate closed 0 heard",
                                        "FinalUpdate closed 13 heard", "FinalUpdate closed 26 heard"}));
    EXPECT_EQ(recorder->calls.front(), "UserInput");
}

// Keeps the script lines the engine runs.
class LineRecorder : public krEngineScriptRunner
{
public:
    // Kept as UTF-16 copies; numbers set through SetScriptNumber are ignored.
    void RunScriptLine(const krString& line) override { lines.emplace_back(line.View()); }
    void SetScriptNumber(const char*, double) override {}
    std::vector<std::u16string> lines;
};

TEST(krGameLayerWorld, EachUnpausedStepTellsTheMenuScriptItsLengthWithAPoint)
{
    LayerRig rig;
    LineRecorder lines;
    rig.engine.SetScriptRunner(&lines);
    // A locale that writes decimal commas (where the system has one) changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    rig.layer->World->Advance(rig.layer->World->GetStepLength());
    rig.Set(u"IntPause", u"1");
    rig.layer->World->Advance(rig.layer->World->GetStepLength());
    // Restored to C so later tests format numbers as usual.
    std::setlocale(LC_NUMERIC, "C");
    rig.engine.SetScriptRunner(nullptr);
    // Only the unpaused step emits a line: 1/60 written with six decimals and a point, 0.016667.
    // The paused step adds nothing.
    EXPECT_EQ(lines.lines, std::vector<std::u16string>{u"MenuUpdatePhysics(0.016667)"});
}

TEST(krGameLayerWorld, TheGameSceneHandsOutIdsFrom1000AndHoldsTheWorldsEntities)
{
    LayerRig rig(false, false);
    krNetScene* scene = rig.layer->Scene;
    EXPECT_EQ(scene, rig.context.GetScene());
    krWorldScene& world = *rig.layer->World;
    ASSERT_NE(world.racingScene, nullptr);
    // Ids start at 1000 in construction order: racing scene, world render, HUD.
    EXPECT_EQ(world.racingScene->GetEntityId(), 1000);
    EXPECT_EQ(world.GetWorldRender()->GetEntityId(), 1001);
    EXPECT_EQ(world.hud->GetEntityId(), 1002);
    // The racing scene hears of every entity that joins: one that draws
    // without a visibility test goes to its plain render list.
    auto* joined = krAddToScene(*scene, std::make_unique<Drawing>());
    scene->FlushPendingAdds();
    EXPECT_EQ(world.racingScene->plainRender.back(), joined);
}

TEST(krGameLayerWorld, WithoutAVideoDeviceTheWorldDrawsNothingAndLoadsNoTexture)
{
    LayerRig rig(false, false);
    krWorldScene& world = *rig.layer->World;
    EXPECT_TRUE(world.IsNoRender());
    krShaderParamEntry* entry = nullptr;
    // With no video device there is no Tex1 parameter; the world render and HUD exist, but none of
    // the four renderer classes do.
    EXPECT_FALSE(world.params.FindById(krShaderParams::IdOf(krString(u"Tex1")), &entry));
    krNetScene* scene = rig.layer->Scene;
    EXPECT_NE(scene->FindEntityOfClass(krWorldRender::ClassId), nullptr);
    EXPECT_NE(scene->FindEntityOfClass(krGameHUD::ClassId), nullptr);
    for (int32_t classId :
         {krRenderUtils::ClassId, krAlphaBlend::ClassId, krNewLighting::ClassId, krNewReflection::ClassId})
        EXPECT_EQ(scene->FindEntityOfClass(classId), nullptr) << classId;
}

TEST(krGameLayerWorld, AWindowedWorldKeepsItsRenderersAlsoWhenLoadingFast)
{
    for (bool fastLoad : {false, true})
    {
        LayerRig rig(false, false, true);
        if (fastLoad)
        {
            // Unlike the ViewRay test, the old layer is destroyed before the fast-load layer (last
            // argument true) is made.
            rig.context.gameLayer.reset();
            rig.context.gameLayer = std::make_unique<krGameLayer>(&rig.context, krString(u"Maps\\World.KRW"),
                                                                  krString(u"Scripts\\Race.krScript"), true);
            rig.layer = rig.context.gameLayer.get();
        }
        krWorldScene& world = *rig.layer->World;
        EXPECT_FALSE(world.IsNoRender()) << fastLoad;
        krShaderParamEntry* entry = nullptr;
        // With a device, Tex1 is present and all four renderers exist whether or not the layer
        // loaded fast.
        EXPECT_TRUE(world.params.FindById(krShaderParams::IdOf(krString(u"Tex1")), &entry)) << fastLoad;
        krNetScene* scene = rig.layer->Scene;
        for (int32_t classId : {krRenderUtils::ClassId, krAlphaBlend::ClassId, krNewLighting::ClassId,
                                krNewReflection::ClassId})
            EXPECT_NE(scene->FindEntityOfClass(classId), nullptr) << classId << " " << fastLoad;
    }
}

} // namespace
