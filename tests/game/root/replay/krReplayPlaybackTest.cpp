#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krRandom.h"
#include "game/base/krScriptGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/root/replay/krReplayScript.h"
#include "tests/game/root/replay/krReplayTestRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Firing = ReplayLevelWatch::Firing;

// One recorded run of the race level: trigger 2 then trigger 1 in step 2,
// trigger 1 again in step 5, eight steps in all.
struct RecordedRun
{
    std::vector<Firing> firings;
    std::vector<uint8_t> bytes;
};

// The run on a new race level, the firings clocked by the recorder.
std::vector<Firing> RunRace(ContextRig& rig)
{
    rig.AddMission(kRaceMission, {}, 0, 2);
    rig.context.StartLevel(krString(kRaceMission), true, true, true);
    krReplayRecorder* recorder = rig.context.replayRecorder;
    ReplayLevelWatch watch(rig.context, [recorder] { return recorder->GetClock(); });
    const std::vector<krKeyTrigger*> triggers = KeyTriggers(rig.Scene());
    watch.onStep = [&](int step)
    {
        if (step == 2) Press(*triggers[1], 1);
        if (step == 2 || step == 5) Press(*triggers[0], 0);
    };
    RunSteps(rig.Layer(), 8);
    return watch.firings;
}

RecordedRun RecordRaceRun(ContextRig& rig)
{
    RecordedRun run{RunRace(rig), {}};
    const std::vector<std::u16string> files = ReplayFiles();
    rig.context.replayRecorder->Release(true);
    run.bytes = ReplayBytes(rig.files.Get(files.at(0)));
    return run;
}

TEST(krReplay, ARecordedRunPlaysBackTheSameFiringsAtTheSameClockValues)
{
    ContextRig rig;
    const std::vector<Firing> recorded = RunRace(rig);
    krReplayRecorder* recorder = rig.context.replayRecorder;
    ASSERT_NE(recorder, nullptr);
    const float stepLength = rig.Layer()->World->GetStepLength();
    ASSERT_EQ(recorded.size(), 3u);
    // Each firing of the step is seen once the step's hook has pressed the keys.
    EXPECT_EQ(recorded[0].id, 0x10001);
    EXPECT_EQ(recorded[1].id, 0x10003);

    // The player has delivered the step's firings when the hook looks: the
    // step began a step earlier.
    ReplayLevelWatch watch(rig.context,
                           [&rig, stepLength] { return rig.context.replayPlayer->GetClock() - stepLength; });
    krReplay* player = recorder->Finish();
    player->LoopAtEnd = false;
    EXPECT_EQ(rig.context.replayRecorder, nullptr);
    EXPECT_EQ(rig.context.replayPlayer, player);
    EXPECT_EQ(player->GetOwnerScene(), rig.Scene());
    EXPECT_EQ(watch.restarts, 1);
    EXPECT_EQ(Texts(player->GetScripts()), std::vector<std::u16string>{kRaceMission});
    ASSERT_EQ(player->GetEvents().size(), 3u);
    // Stamped with the recorder's clock; the level start's first update is
    // the recording's first step.
    EXPECT_EQ(player->GetEvents()[0].time, stepLength + stepLength + stepLength);
    EXPECT_EQ(player->GetEvents()[0].targetId, 0x10003);
    EXPECT_EQ(player->GetEvents()[1].targetId, 0x10001);

    // Live presses are ignored while a replay plays.
    Press(*KeyTriggers(rig.Scene())[0], 0);
    EXPECT_EQ(KeyFirings(rig.Scene(), *KeyTriggers(rig.Scene())[0]), 0);
    RunSteps(rig.Layer(), 8);
    EXPECT_EQ(watch.firings, recorded);
    // Stopped at the end: the clock of the closed recording.
    RunSteps(rig.Layer(), 3);
    EXPECT_EQ(player->GetClock(), player->GetEndTime());
    EXPECT_EQ(watch.firings.size(), 3u);
    // Playing back records nothing.
    EXPECT_EQ(rig.context.replayRecorder, nullptr);

    // Any input at the end starts over.
    krUserInputData input{0.1f, 10.0f, 1};
    player->HandleMessage(krUserInput::ClassId, &input, sizeof(input), 0, 0);
    EXPECT_EQ(watch.restarts, 2);
    // Rewound once the level is loaded again; its first update moved nothing.
    EXPECT_EQ(player->GetClock(), 0.0f);
}

TEST(krReplay, TwoRecordingsOfOneRunAreByteIdentical)
{
    RecordedRun first;
    {
        ContextRig rig;
        first = RecordRaceRun(rig);
    }
    ContextRig rig;
    const RecordedRun second = RecordRaceRun(rig);
    EXPECT_EQ(first.firings, second.firings);
    EXPECT_EQ(first.bytes, second.bytes);
    EXPECT_GT(first.bytes.size(), 3u * 32u);
}

// A player of a file written by the writer, in the race level's scene.
struct PlayerRig : ContextRig
{
    PlayerRig()
    {
        Set(u"RecordReplay", u"0");
        AddMission(kRaceMission, {}, 0, 2);
        context.StartLevel(krString(kRaceMission), true, true, true);
    }
    krReplay* Play(replay::ReplayLayout layout)
    {
        layout.scripts = {kRaceMission};
        files.Put(kFile, ReplayText(replay::WriteReplay(layout)));
        auto made = std::make_unique<krReplay>(krString(kFile), &context);
        krReplay* player = made.get();
        context.replayPlayer = player;
        Scene()->AddEntity(std::move(made));
        return player;
    }
    int32_t FireCount(size_t trigger) { return KeyFirings(Scene(), *KeyTriggers(Scene()).at(trigger)); }

    static constexpr char16_t kFile[] = u"Replays\\made.krReplay";
};

TEST(krReplay, SeeksPlayForwardOrRestartAndStopAtTheEnd)
{
    PlayerRig rig;
    ReplayLevelWatch watch(rig.context, [&rig] { return rig.context.replayPlayer->GetClock(); });
    replay::ReplayLayout layout;
    layout.events = {replay::KeyTriggerEvent(0.0f, 0x10001), replay::KeyTriggerEvent(0.5f, 0x10003)};
    layout.endTime = 1.0f;
    krReplay* player = rig.Play(layout);
    EXPECT_TRUE(player->LoopAtEnd);
    player->Restart();
    EXPECT_EQ(watch.restarts, 1);

    // Due at 0: delivered in the first step.
    RunSteps(rig.Layer(), 1);
    EXPECT_EQ(rig.FireCount(0), 1);
    const float step = rig.Layer()->World->GetStepLength();

    player->SeekTo(0.6f);
    EXPECT_EQ(watch.restarts, 1);
    EXPECT_GE(player->GetClock(), 0.6f);
    EXPECT_LT(player->GetClock(), 0.6f + step);
    EXPECT_EQ(rig.FireCount(1), 1);

    player->SeekTo(0.2f);
    EXPECT_EQ(watch.restarts, 2);
    EXPECT_GE(player->GetClock(), 0.2f);
    EXPECT_EQ(rig.FireCount(0), 1); // the restarted level's own trigger
    EXPECT_EQ(rig.FireCount(1), 0);

    player->SeekTo(50.0f);
    EXPECT_NEAR(player->GetClock(), 1.0f, 1e-5f); // or a rounding short of it
    EXPECT_EQ(watch.restarts, 2);

    // At the end the context loops on its next frame, not inside a seek or a
    // restart, where the context's frame step may run again.
    watch.onStep = [&](int)
    {
        EXPECT_FALSE(player->WantsLoopSeek());
        rig.context.ProcessPendingLoad(0.0f);
    };
    player->SeekTo(0.1f);
    player->SeekTo(1.0f);
    EXPECT_EQ(watch.restarts, 3);
    watch.onStep = nullptr;
    // The seek may stop a rounding short of the end; the next step reaches it.
    RunSteps(rig.Layer(), 1);
    EXPECT_TRUE(player->WantsLoopSeek());
    rig.context.ProcessPendingLoad(0.0f);
    EXPECT_EQ(watch.restarts, 4);
    EXPECT_EQ(player->GetClock(), 0.0f);
}

TEST(krReplay, AnEventDueWhenARestartBeginsIsNotHandedToTheReloadedLevel)
{
    PlayerRig rig;
    replay::ReplayLayout layout;
    layout.events = {replay::KeyTriggerEvent(0.5f, 0x10003)};
    layout.endTime = 1.0f;
    krReplay* player = rig.Play(layout);
    player->Restart();
    // The last step of the seek takes the clock past 0.5; the event waits for
    // the next one.
    player->SeekTo(0.5f);
    ASSERT_GE(player->GetClock(), 0.5f);
    EXPECT_EQ(rig.FireCount(1), 0);
    player->SeekTo(0.2f);
    EXPECT_EQ(rig.FireCount(1), 0);
    player->SeekTo(0.6f);
    EXPECT_EQ(rig.FireCount(1), 1);
}

TEST(krReplay, InputBeforeTheEndAndAPlayerEndingAtZeroChangeNothing)
{
    PlayerRig rig;
    ReplayLevelWatch watch(rig.context, [] { return 0.0f; });
    replay::ReplayLayout layout;
    layout.endTime = 1.0f;
    krReplay* player = rig.Play(layout);
    RunSteps(rig.Layer(), 2);
    krUserInputData input{0.1f, 10.0f, 1};
    player->HandleMessage(krUserInput::ClassId, &input, sizeof(input), 0, 0);
    EXPECT_EQ(watch.restarts, 0);
    EXPECT_GT(player->GetClock(), 0.0f);

    layout.endTime = 0.0f;
    krReplay* empty = rig.Play(layout);
    RunSteps(rig.Layer(), 2);
    EXPECT_EQ(empty->GetClock(), 0.0f);
    EXPECT_FALSE(empty->WantsLoopSeek());
    rig.context.ProcessPendingLoad(0.0f);
    EXPECT_EQ(watch.restarts, 0);
}

TEST(krReplay, TheFileSetsTheSessionsPlayerRecords)
{
    PlayerRig rig;
    krPlayerSetup kept;
    kept.noSlot = 7;
    kept.localSlot = 2;
    rig.context.playerSetups = {kept, kept, kept};
    rig.context.lapCount = 42;
    replay::ReplayLayout layout;
    layout.version = 1;
    layout.lapCount = 5;
    replay::Player ai;
    ai.name = u"\u0141ukasz";
    ai.car = u"Truck";
    ai.ai = 2;
    ai.aiNumber = 3;
    ai.setup[0] = 4;
    ai.factors[3] = 0.5f;
    layout.players = {ai};
    rig.Play(layout);
    ASSERT_EQ(rig.context.playerSetups.size(), 1u);
    const krPlayerSetup& one = rig.context.playerSetups[0];
    EXPECT_EQ(rig.context.lapCount, 5);
    EXPECT_EQ(one.name.View(), u"\u0141ukasz");
    EXPECT_EQ(one.car.View(), u"Truck");
    EXPECT_TRUE(one.ai);
    EXPECT_EQ(one.aiNumber, 3);
    EXPECT_EQ(one.carSetup.bytes[0], 4);
    EXPECT_EQ(one.factors[3], 0.5f);
    EXPECT_EQ(one.noSlot, 7); // version 1 has no no-slot flag
    EXPECT_EQ(one.localSlot, 2);

    layout.version = 2;
    layout.players[0].noSlot = 0xFF;
    layout.players.push_back({});
    rig.Play(layout);
    ASSERT_EQ(rig.context.playerSetups.size(), 2u);
    EXPECT_EQ(rig.context.playerSetups[0].noSlot, -1);
    const krPlayerSetup& added = rig.context.playerSetups[1];
    EXPECT_EQ(added.name.View(), u"");
    EXPECT_EQ(added.car.View(), u"");
    EXPECT_EQ(added.localSlot, -1);
    EXPECT_EQ(added.factors[5], 5.0f);
    EXPECT_EQ(added.factors[7], 1.0f);
    EXPECT_EQ(DefaultPlayerSetup().name.View(), u"Player");
    EXPECT_EQ(DefaultPlayerSetup().car.View(), u"Random");
}

TEST(krReplay, SeekFromScriptsAndASeededCameraShuffleRepeat)
{
    PlayerRig rig;
    krLuaHost host{size_t(8) << 20};
    RegisterReplayScript(host);
    const std::unique_ptr<krRunningGame> game = MakeContextRunningGame(rig.context);
    BindScriptGame(host.GetState(), game.get());
    host.RunUtf8(0, "seek(0.5)");
    EXPECT_EQ(lua_gettop(host.GetState()), 0);

    replay::ReplayLayout layout;
    layout.endTime = 30.0f;
    krReplay* player = rig.Play(layout);
    // A host bound to no game moves no replay.
    krLuaHost unbound{size_t(8) << 20};
    RegisterReplayScript(unbound);
    unbound.RunUtf8(0, "seek(0.5)");
    EXPECT_EQ(player->GetClock(), 0.0f);
    host.RunUtf8(0, "seek(0.5)");
    EXPECT_GE(player->GetClock(), 0.5f);
    EXPECT_EQ(lua_gettop(host.GetState()), 0);

    krEntityCamera first(rig.Layer());
    krEntityCamera second(rig.Layer());
    rig.Layer()->PlayerSlots = {{&first}, {}, {&second}};
    const auto shuffle = [&](uint32_t seed)
    {
        SeedRandom(seed);
        first.mode = second.mode = -1;
        player->Advance(9.0f);
        EXPECT_EQ(first.mode, -1);
        player->Advance(1.5f);
        EXPECT_EQ(first.mode, second.mode);
        EXPECT_TRUE((first.mode >= 0 && first.mode <= 4) || first.mode == 9);
        return first.mode;
    };
    std::vector<int32_t> modes;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        modes.push_back(shuffle(seed));
    for (uint32_t seed = 1; seed <= 6; ++seed)
        EXPECT_EQ(shuffle(seed), modes[seed - 1]);
}

} // namespace
