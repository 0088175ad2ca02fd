/*
 * Checks how the game context starts a loaded level. LoadLevel reads the race mission and returns
 * its root ids. LoadFoliageAndMenuScript then takes those ids and hands out player slots and
 * cameras, fires the roots, prepares the level script, adds debug foliage when asked, and resets
 * speeds before one first layer update. Each test calls Load and passes its result to
 * LoadFoliageAndMenuScript in that order, on the one ContextRig the LevelStart fixture holds.
 * CountedTarget counts camera orientation queries, which measures how often the slot cameras
 * update.
 */
#include "engine/app/lua/krLuaHost.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krFoliage.h"
#include "game/missions/logic/krCountTrigger.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

namespace
{

// A camera target that counts the updates of the cameras following it.
class CountedTarget : public krMessageReceiver
{
    KR_CLASS(CountedTarget, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CountedTarget>& messages)
    {
        // Each krCamOrientation message a following camera sends lands here, so questions is the
        // number of camera passes over this target.
        messages.Handle<krCamOrientation, &CountedTarget::OnCamOrientation>();
    }
    void OnCamOrientation(krCamOrientationData*) { ++questions; }
    int32_t questions = 0;
};

// Sets only the name and the player id; ai, noSlot and localSlot keep their defaults unless a test
// changes them.
krPlayerSetup Player(const char16_t* name, uint64_t id = 0)
{
    krPlayerSetup setup;
    setup.name = krString(name);
    setup.playerId = id;
    return setup;
}

// The level start of a rig whose first load has read the race (its roots not
// fired yet), so each test starts it as it likes.
class LevelStart : public testing::Test
{
protected:
    void SetUp() override { rig.AddMission(kRaceMission); }
    // The returned root ids are the input LoadFoliageAndMenuScript expects. restart is passed on
    // as LoadLevel's second argument.
    std::vector<int32_t> Load(bool restart = true)
    {
        return rig.context.LoadLevel(krString(kRaceMission), restart, true, true);
    }
    // at() throws for a slot that does not exist, so a missing slot fails the test instead of
    // reading past the end.
    krEntityCamera* SlotCamera(size_t slot) { return rig.Layer()->PlayerSlots.at(slot).camera; }

    ContextRig rig;
};

TEST_F(LevelStart, AnEmptyListChangesNothing)
{
    // Made before any call, so it records every Update the layer gets from here on.
    GameLayerRecorder layerCalls;
    rig.context.playerSetups.push_back(Player(u"One"));
    Load();
    rig.engine.SetTimeFactor(0.5f);
    rig.context.LoadFoliageAndMenuScript({});
    EXPECT_TRUE(rig.Layer()->PlayerSlots.empty());
    EXPECT_EQ(layerCalls.Count("Update"), 0u);
    // An empty id list runs no layer update, makes no slots and keeps the time factor at 0.5,
    // unlike a level with roots.
    EXPECT_FLOAT_EQ(rig.engine.GetTimeFactor(), 0.5f);
}

TEST_F(LevelStart, LocalPlayersGetSlotsAndTheFirstCameraIsHandedOver)
{
    rig.context.playerSetups = {Player(u"One"), Player(u"Two")};
    krPlayerSetup ai = Player(u"Bot");
    ai.ai = true;
    krPlayerSetup watcher = Player(u"Watcher");
    // AI and noSlot setups are passed over when slots are handed out, so only the two plain locals
    // get slots 0 and 1 and the other two keep -1.
    watcher.noSlot = 1;
    rig.context.playerSetups.push_back(ai);
    rig.context.playerSetups.push_back(watcher);
    rig.context.LoadFoliageAndMenuScript(Load());

    ASSERT_EQ(rig.Layer()->PlayerSlots.size(), 2u);
    EXPECT_EQ(rig.context.playerSetups[0].localSlot, 0);
    EXPECT_EQ(rig.context.playerSetups[1].localSlot, 1);
    EXPECT_EQ(rig.context.playerSetups[2].localSlot, -1);
    EXPECT_EQ(rig.context.playerSetups[3].localSlot, -1);
    krEntityCamera* first = SlotCamera(0);
    EXPECT_TRUE(first->active);
    EXPECT_EQ(first->GetOwnerScene(), rig.Scene());

    // kFreeCameraMode survives a reload while any other mode, such as 5, goes back to 0; the
    // target id is cleared in both cases.
    for (const int32_t mode : {krEntityCamera::kFreeCameraMode, 5})
    {
        first = SlotCamera(0);
        // Marked, not compared by address: a new camera may take a freed one's
        // address (and entity id). A kept camera keeps the mark.
        first->effectRumblePosition = SlotCamera(1)->effectRumblePosition = 0.5f;
        first->mode = mode;
        first->targetId = 77;
        rig.context.LoadFoliageAndMenuScript(Load());
        EXPECT_EQ(SlotCamera(0), first);
        EXPECT_EQ(first->effectRumblePosition, 0.5f);
        EXPECT_EQ(SlotCamera(1)->effectRumblePosition, 0.0f) << "the second slot's camera is a new one";
        EXPECT_EQ(first->mode, mode == krEntityCamera::kFreeCameraMode ? mode : 0);
        EXPECT_EQ(first->targetId, 0);
        EXPECT_EQ(first->GetOwnerScene(), rig.Scene());
        // Exactly two cameras remain after each reload: the kept one plus one new one.
        EXPECT_EQ(rig.CountOf(krEntityCamera::ClassId), 2u);
    }

    // One player left: the other camera goes, and so does a kept one no player takes.
    rig.context.playerSetups.resize(1);
    rig.context.LoadFoliageAndMenuScript(Load());
    EXPECT_EQ(rig.CountOf(krEntityCamera::ClassId), 1u);
    // With no setups at all, every slot camera goes.
    rig.context.playerSetups.clear();
    rig.context.LoadFoliageAndMenuScript(Load());
    EXPECT_EQ(rig.CountOf(krEntityCamera::ClassId), 0u);
}

// The race with a count node as its second root: on the host of a multiplayer
// game the count node sends its firing, with the instigator, to the peers.
std::vector<uint8_t> RaceWithCounter()
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    const int32_t start = scene->AddEntity(std::make_unique<krStartTrigger>());
    const int32_t counter = scene->AddEntity(std::make_unique<krCountTrigger>());
    // The list gives the root order: the start node first, then the counter, which the test later
    // reads back as entity 0x10001.
    return mission::SaveMission(*scene, {start, counter});
}

TEST_F(LevelStart, OnlyThePeerThatOwnsTheGameFiresTheRootsAndRemotePlayersGetNoSlot)
{
    // Player 10 is the host. On each peer only the local player's setup gets slot 0, and the
    // remote one keeps -1.
    for (const uint64_t local : {11u, 10u})
    {
        ContextRig peer;
        peer.files.Put(kRaceMission, mission::AsText(RaceWithCounter()));
        SteamSendRecorder sent;
        peer.context.hostId = 10;
        peer.context.localPlayerId = local;
        peer.context.playerSetups = {Player(u"Host", 10), Player(u"Guest", 11)};
        peer.context.LoadFoliageAndMenuScript(
            peer.context.LoadLevel(krString(kRaceMission), true, true, true));
        ASSERT_EQ(peer.Layer()->PlayerSlots.size(), 1u);
        EXPECT_EQ(peer.context.playerSetups[local == 10 ? 0 : 1].localSlot, 0);
        EXPECT_EQ(peer.context.playerSetups[local == 10 ? 1 : 0].localSlot, -1);
        auto* counter = dynamic_cast<krCountTrigger*>(peer.Scene()->GetEntity(0x10001));
        ASSERT_NE(counter, nullptr);
        // Roots fire only on the host, so a guest's counter stays at 0.
        EXPECT_EQ(counter->count, local == 10 ? 1 : 0);
        // The host's count node passes on the instigator the level start gave it.
        if (local != 10) continue;
        ASSERT_EQ(sent.packets.size(), 1u);
        EXPECT_EQ(sent.packets[0].target, 0x10001);
        EXPECT_EQ(sent.packets[0].messageId, krTriggerMessage::ClassId);
        // Four zero bytes carry the instigator, sent as a krTriggerMessage to the counter's id.
        EXPECT_EQ(sent.packets[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
    }
}

TEST_F(LevelStart, TheLevelScriptIsPreparedUnlessTheMissionIsAMenu)
{
    krLuaHost host(size_t(4) << 20);
    // Swapped in so the context calls this host's PrepareScript; it is put back at the end so
    // other tests see the previous host.
    krLuaHost* previous = std::exchange(scriptHost, &host);
    host.RunUtf8(0, "prepared = 0 function PrepareScript() prepared = prepared + 1 end");
    const auto prepared = [&]
    {
        lua_getglobal(host.GetState(), "prepared");
        const int count = int(lua_tointeger(host.GetState(), -1));
        lua_pop(host.GetState(), 1);
        return count;
    };
    rig.context.LoadFoliageAndMenuScript(Load());
    EXPECT_EQ(prepared(), 1);
    rig.AddMission(u"Scripts\\MainMENU.KRSCRIPT");
    rig.context.LoadFoliageAndMenuScript(
        rig.context.LoadLevel(krString(u"Scripts\\MainMENU.KRSCRIPT"), true, true, true));
    // The menu mission loads, but PrepareScript is not called again, so the count stays at 1.
    EXPECT_EQ(prepared(), 1);
    scriptHost = previous;
}

TEST_F(LevelStart, DebugFoliageReadsTheWorldsFoliageFile)
{
    rig.files.Put(u"Foliage\\World.XML", "<Foliage x='4' y='4' HeightBitCount='16'/>");
    rig.context.LoadFoliageAndMenuScript(Load());
    // Without DebugFoliage, the foliage file exists but no foliage entity is made.
    EXPECT_EQ(rig.CountOf(krFoliage::ClassId), 0u);

    rig.Set(u"DebugFoliage", u"1");
    rig.context.LoadFoliageAndMenuScript(Load());
    std::vector<krMessageReceiver*> foliage;
    rig.Scene()->FindAllEntitiesOfClass(foliage, krFoliage::ClassId);
    ASSERT_EQ(foliage.size(), 1u);
    // The description path is built from the map's world name, here World.
    EXPECT_EQ(static_cast<krFoliage*>(foliage[0])->GetDescriptionPath().View(), u"Foliage\\World.XML");

    // A world name under nine characters names no world.
    rig.files.Put(u"Foliage\\.XML", "");
    mission::LevelStart shortWorld;
    // Maps\\W.K has 8 characters, so the world part is empty and the path becomes Foliage\\.XML,
    // whose empty text causes one reading error.
    shortWorld.map = krString(u"Maps\\W.K");
    rig.AddMission(u"Scripts\\Short.krScript", shortWorld);
    rig.context.LoadFoliageAndMenuScript(
        rig.context.LoadLevel(krString(u"Scripts\\Short.krScript"), true, true, true));
    EXPECT_EQ(rig.console.Count(u"Reading error in Foliage\\.XML"), 1);
}

TEST_F(LevelStart, WindowlessPlayerCamerasTakeTheDefaultScreenAndUpdateAfterEveryWorldStep)
{
    rig.context.playerSetups = {Player(u"One"), Player(u"Two")};
    rig.context.LoadFoliageAndMenuScript(Load());
    ASSERT_EQ(rig.Layer()->PlayerSlots.size(), 2u);
    auto targetOwned = std::make_unique<CountedTarget>();
    auto* target = targetOwned.get();
    const int32_t targetId = rig.Scene()->AddEntity(std::move(targetOwned));
    for (size_t slot = 0; slot < 2; ++slot)
    {
        krEntityCamera* camera = SlotCamera(slot);
        EXPECT_TRUE(camera->active);
        // Without a window, each camera takes the default 1024 by 768 screen.
        EXPECT_EQ(camera->viewport[2], 1024);
        EXPECT_EQ(camera->viewport[3], 768);
        camera->targetId = targetId;
    }
    const int32_t stepsBefore = rig.Layer()->World->stepIndex;
    for (int frame = 0; frame < 5; ++frame)
        rig.Layer()->Update(1.0f / 30.0f);
    const int32_t steps = rig.Layer()->World->stepIndex - stepsBefore;
    // Five frames of 1/30 s, 1/6 s in all, give at least 9 world steps, so the cameras are checked
    // per step, not per frame.
    EXPECT_GE(steps, 9);
    // Two cameras, two passes each per step.
    EXPECT_EQ(target->questions, 4 * steps);
}

TEST_F(LevelStart, SpeedsAreResetAndTheLayerRunsOneFirstUpdate)
{
    GameLayerRecorder layerCalls;
    const std::vector<int32_t> ids = Load();
    // Both values are changed between LoadLevel and LoadFoliageAndMenuScript to show that the
    // latter resets the multiplier to 1 and the time factor to 1.
    rig.Layer()->World->speedMultiplier = 3;
    rig.engine.SetTimeFactor(0.25f);
    rig.context.LoadFoliageAndMenuScript(ids);
    EXPECT_EQ(rig.Layer()->World->speedMultiplier, 1);
    EXPECT_FLOAT_EQ(rig.engine.GetTimeFactor(), 1.0f);
    ASSERT_EQ(layerCalls.Count("Update"), 1u);
    // The single first update is given a step of 1/60 s as a float.
    EXPECT_EQ(layerCalls.calls.back().second, 0.016666668f);
}

} // namespace
