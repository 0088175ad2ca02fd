/*
 * Tests of a game context's level loading, each on a fresh ContextRig that gives it an engine,
 * in-memory mission and settings files in front of the mounts, and a recorded console. A test
 * writes missions with AddMission, drives LoadLevel, StartLevel, LoadMissionList or the
 * pending-load path, then reads the result back through the rig's game layer, session scene,
 * console lines, texture folders and the helicopter nodes' firing counts. Cases cover which start
 * node's settings a game takes, refused and broken mission files, keeping, restarting or replacing
 * a world, entity ids by peer role, network polling, the loading screen and its archive mount, and
 * player lookup.
 */
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/menu/krMenu.h"
#include "game/fx/environment/krRain.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krTestNetServer.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krx/KrxWriter.h"

#include <gtest/gtest.h>

namespace
{

TEST(krGameContext, HasItsOwnIdentityAndHandlesNoMessage)
{
    ContextRig rig;
    krMessageReceiver& receiver = rig.context;
    EXPECT_EQ(receiver.GetClassName().View(), u"krGameContext");
    EXPECT_EQ(receiver.GetClassId(), ComputeClassId("krGameContext"));
    EXPECT_TRUE(receiver.IsKindOf(krGameContext::ClassId));
    EXPECT_FALSE(receiver.IsKindOf(krTrigger::ClassId));
    EXPECT_EQ(receiver.HandlesMessage(krTriggerMessage::ClassId), 0);
    // A new context starts with lap count and the reserved value at -1, and its pending flag
    // points at the process-wide LevelLoadPending that ProcessPendingLoad reads.
    EXPECT_EQ(rig.context.lapCount, -1);
    EXPECT_EQ(rig.context.reservedValue, -1);
    EXPECT_EQ(rig.context.pendingFlag, &LevelLoadPending);
}

TEST(krGameContext, TheStartNodesNamesOpenNothingOutsideTheMounts)
{
    ContextRig rig;
    // Each of the three names leaves the mounts in its own way: a parent step, a rooted path and a
    // drive letter, so each gives one console line.
    mission::LevelStart away;
    away.map = krString(u"..\\World.KRW");
    away.loadScreen = krString(u"/tmp/Loading.krMenu");
    away.textureDir = krString(u"C:\\Textures");
    rig.AddMission(kRaceMission, away);
    // A file does exist under the parent-step name, so the empty world file comes from refusing
    // the name, not from the file being absent.
    rig.files.Put(u"..\\World.KRW", "not a level of the mounts");
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    ASSERT_NE(rig.Layer(), nullptr);
    EXPECT_TRUE(rig.Layer()->WorldFile.IsEmpty());
    EXPECT_EQ(rig.console.Count(u"names a file outside the data folders"), 3);
    // The refused texture folder falls back to plain "Textures".
    EXPECT_EQ(TextureFactory.GetFolders().front().View(), u"Textures");
}

TEST(krGameContext, EachGameLoadsWithTheLevelSettingsOfItsOwnStartNode)
{
    ContextRig rig;
    // A second context on the same engine with its own sessions shows that level settings belong
    // to each context, not to the engine.
    krGameContext other{rig.engine};
    other.CreateNetSessions();
    mission::LevelStart city;
    city.map = krString(u"Maps\\City.KRW");
    rig.AddMission(kRaceMission);
    rig.AddMission(u"Scripts\\City.krScript", city);
    // A mission with no start node, so it names no world of its own.
    rig.files.Put(u"Scripts\\NoStart.krScript", mission::AsText(mission::LinkedMission()));
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    other.LoadLevel(krString(u"Scripts\\City.krScript"), true, true, true);
    EXPECT_EQ(rig.context.levelSettings.mapFile.View(), u"Maps\\World.KRW");
    EXPECT_EQ(other.levelSettings.mapFile.View(), u"Maps\\City.KRW");

    // A mission without a start node keeps the world its own game's last one named.
    krGameLayer* layer = rig.Layer();
    // Loaded with its first flag false, it joins the running level: the layer is the same object
    // and the world stays the one Race01 named.
    rig.context.LoadLevel(krString(u"Scripts\\NoStart.krScript"), false, true, true);
    EXPECT_EQ(rig.Layer(), layer);
    EXPECT_EQ(rig.Layer()->WorldFile.View(), u"Maps\\World.KRW");
}

TEST(krGameContext, AMissingMissionIsReportedAndChangesNothing)
{
    ContextRig rig;
    const std::vector<krString> folders = TextureFactory.GetFolders();
    krNetScene* scene = rig.Scene();
    // StartLevel reports the failure with false, and neither the scene nor the texture folder list
    // is touched.
    EXPECT_FALSE(rig.context.StartLevel(krString(u"Scripts\\Gone.krScript"), true, true, true));
    EXPECT_EQ(rig.console.Count(u"Failed loading Scripts\\Gone.krScript"), 1);
    EXPECT_EQ(rig.Layer(), nullptr);
    EXPECT_EQ(rig.Scene(), scene);
    EXPECT_EQ(TextureFactory.GetFolders().size(), folders.size());
}

// With no level to run, the run ends with a failure status.
TEST(krGameContext, AMissionCutShortIsNamedLoadsNothingAndEndsTheRun)
{
    ContextRig rig;
    // The engine is set running first, so the IsRunning check below can only pass if the failed
    // load stopped it.
    rig.engine.SetRunning(true);
    const std::vector<uint8_t> whole = mission::LevelMission();
    // The mission's bytes cut at half their length, so reading fails partway through.
    rig.files.Put(kRaceMission, mission::AsText(mission::Cut(whole, whole.size() / 2)));
    EXPECT_TRUE(rig.context.LoadLevel(krString(kRaceMission), true, true, true).empty());
    EXPECT_EQ(rig.Layer(), nullptr);
    // Exactly two lines: the reading error and the run-ending notice, with nothing else logged.
    EXPECT_EQ(rig.console.Lines().size(), 2u);
    EXPECT_EQ(rig.console.Count(u"Reading error in " + kRaceMission), 1);
    EXPECT_EQ(rig.console.Count(u"^1Mission " + kRaceMission + u" could not be read; the run ends"), 1);
    EXPECT_FALSE(rig.engine.IsRunning());
}

TEST(krGameContext, ANewWorldLoadsAtOnceWithoutVideoAndTheMissionTakesItsIds)
{
    ContextRig rig;
    GameLayerRecorder layerCalls;
    mission::LevelStart race;
    race.textureDir = krString(u"Textures\\Race");
    // One helicopter node after the start node, so the mission holds two roots.
    rig.AddMission(kRaceMission, race, 1);

    const std::vector<int32_t> ids = rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    // The mission's roots take ids in order: the start node 0x10000, the helicopter node 0x10001.
    EXPECT_EQ(ids, (std::vector<int32_t>{0x10000, 0x10001}));
    ASSERT_NE(rig.Layer(), nullptr);
    EXPECT_EQ(rig.Layer()->WorldFile.View(), u"Maps\\World.KRW");
    EXPECT_EQ(Texts(rig.Layer()->LoadedMissions), std::vector<std::u16string>{kRaceMission});
    EXPECT_TRUE(rig.Layer()->IsLoaded());
    EXPECT_EQ(rig.engine.GetCurrentMLP(), rig.Layer());
    EXPECT_EQ(rig.Scene()->worldParams, rig.Layer()->WorldParams);
    // After the load, objects made later continue from the context's first host id.
    EXPECT_EQ(rig.Scene()->GetNextEntityId(), krGameContext::kFirstHostId);
    EXPECT_EQ(TextureFactory.GetFolders().front().View(), u"Textures\\Race");
    // The helicopter node loaded its helicopter; nobody fired it yet.
    const auto* node = dynamic_cast<krCreateChopper*>(rig.Scene()->GetEntity(0x10001));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->precached, nullptr);
    EXPECT_EQ(node->precached->definition->name.View(), u"Chopper1");
    EXPECT_EQ(rig.Firings(0x10001), 0);
    // A single LoadStep call means the world was built at once, with no loading screen stepping
    // it.
    EXPECT_EQ(layerCalls.Count("LoadStep"), 1u);
}

TEST(krGameContext, TheSameWorldIsKeptOrRestartedAndAnotherOneReplacesLayerAndScene)
{
    ContextRig rig;
    rig.AddMission(kRaceMission);
    rig.AddMission(u"Scripts\\Race02.krScript");
    mission::LevelStart city;
    city.map = krString(u"Maps\\City.KRW");
    rig.AddMission(u"Scripts\\City.krScript", city);
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    krGameLayer* layer = rig.Layer();

    // Keep: the second mission joins the running level.
    EXPECT_EQ(rig.context.LoadLevel(krString(u"Scripts\\Race02.krScript"), false, true, true),
              std::vector<int32_t>{0x10001});
    EXPECT_EQ(rig.Layer(), layer);
    EXPECT_EQ(layer->LoadedMissions.size(), 1u);

    // Restart: ids start over at 3 while the layer resets; the mission is renamed.
    uint32_t idAtRestart = 0;
    // The watcher captures the scene's next id at the moment the layer reports Restart, before the
    // mission refills the scene.
    SetGameLayerWatcher(
        [&](std::string_view call, float)
        {
            if (call == "Restart") idAtRestart = rig.Scene()->GetNextEntityId();
        });
    rig.context.LoadLevel(krString(u"Scripts\\Race02.krScript"), true, true, true);
    SetGameLayerWatcher(nullptr);
    EXPECT_EQ(idAtRestart, krGameContext::kFirstRestartId);
    EXPECT_EQ(rig.Layer(), layer);
    EXPECT_EQ(layer->MissionName.View(), u"Scripts\\Race02.krScript");
    EXPECT_EQ(Texts(layer->LoadedMissions), std::vector<std::u16string>{u"Scripts\\Race02.krScript"});

    // Another world: a new layer in a new session scene without the old objects.
    rig.context.LoadLevel(krString(u"Scripts\\City.krScript"), false, true, true);
    EXPECT_EQ(rig.Layer()->WorldFile.View(), u"Maps\\City.KRW");
    // One start trigger, not two, shows that the new scene holds none of the old world's objects.
    EXPECT_EQ(rig.CountOf(krStartTrigger::ClassId), 1u);
    // Without rebuild the running world stays.
    rig.context.LoadLevel(krString(kRaceMission), false, true, false);
    EXPECT_EQ(rig.Layer()->WorldFile.View(), u"Maps\\City.KRW");
}

TEST(krGameContext, ObjectsMadeAfterTheLoadTakeIdsByTheRoleOfThePeer)
{
    struct Case
    {
        const char* role;
        uint64_t hostId;
        uint64_t localId;
        bool server;
        bool client;
        uint32_t nextId;
    };
    // Only the two client roles, the direct client and the case whose local id 8 differs from host
    // id 7, expect new objects from 0x40000; every other role expects 0x20000.
    const Case cases[] = {
        {"single player", 0, 0, false, false, 0x20000}, {"direct server", 0, 0, true, false, 0x20000},
        {"direct client", 0, 0, false, true, 0x40000},  {"steam host", 7, 7, false, false, 0x20000},
        {"steam client", 7, 8, false, false, 0x40000},
    };
    for (const Case& c : cases)
    {
        ContextRig rig;
        rig.context.hostId = c.hostId;
        rig.context.localPlayerId = c.localId;
        if (c.server) rig.context.udpServer = MakeTestNetServer();
        if (c.client) rig.context.udpClient = MakeTestNetClient();
        rig.AddMission(kRaceMission);
        EXPECT_EQ(rig.context.LoadLevel(krString(kRaceMission), true, true, true),
                  std::vector<int32_t>{0x10000})
            << c.role;
        EXPECT_EQ(rig.Scene()->GetNextEntityId(), c.nextId) << c.role;
        // Only a direct server loads into serverScene and only a direct client into clientScene;
        // the other roles use a separate scene.
        EXPECT_EQ(rig.Scene() == rig.context.serverScene, c.server) << c.role;
        EXPECT_EQ(rig.Scene() == rig.context.clientScene, c.client) << c.role;
        // The context is registered as target 1 in a client's scene and as target 0 everywhere
        // else.
        EXPECT_EQ(rig.Scene()->FindTarget(c.client ? 1 : 0), &rig.context) << c.role;
    }
}

TEST(krGameContext, ThePollsReachTheServerWithTheFlagAndTheClientAlwaysWithTrue)
{
    ContextRig rig;
    // Polling with no sessions set must return without effect.
    rig.context.PollNetwork(0.5f, false);
    rig.context.udpServer = MakeTestNetServer();
    rig.context.udpClient = MakeTestNetClient();
    // The client's receive shows as the server's close it read.
    TestNetSockets().QueueClose(rig.context.udpClient->GetStream());
    // The server's poll shows in its client's silence; receiving is left to the flag.
    const krNetConnection& client = AddTestNetClient(*rig.context.udpServer, 5);
    TestNetSockets().QueueClose(client.tcpSocket);
    rig.context.PollNetwork(0.5f, false);
    // A poll with false still adds its 0.5 s to the connection's silence but does not receive, so
    // the queued close is not read yet.
    EXPECT_EQ(client.silence, 0.5f);
    EXPECT_TRUE(client.IsOpen());
    rig.context.PollNetwork(0.5f, true);
    // The same poll with true receives, reads the queued close and closes the connection.
    EXPECT_FALSE(client.IsOpen());
    // The client's silence shows that both polls received on the client, including the one whose
    // flag was false.
    EXPECT_EQ(rig.context.udpClient->GetSilence(), 26.0f);
}

// Whether a new world loads at once or behind the loading screen.
TEST(krGameContext, FastLoadOrLoadingScreen)
{
    struct Case
    {
        bool levelFastLoad;
        bool video;
        const char16_t* testBuild;
        const char16_t* showLoading;
        bool screen;
    };
    // The table traces the choice: a level marked fast-load never shows the screen; without video
    // only TESTBUILD "1" shows it, unless SHOWLOADING is "0"; with video the screen shows unless
    // SHOWLOADING is "0", and "2" also shows it.
    const Case cases[] = {
        {true, true, nullptr, nullptr, false}, {false, false, nullptr, nullptr, false},
        {false, false, u"1", nullptr, true},   {false, false, u"1", u"0", false},
        {false, false, u"0", u"1", false},     {false, true, nullptr, nullptr, true},
        {false, true, nullptr, u"0", false},   {false, true, nullptr, u"2", true},
    };
    for (const Case& c : cases)
    {
        ContextRig rig;
        if (c.video) rig.engine.Init(MakeTestVideo(), nullptr, nullptr);
        if (c.testBuild) rig.Set(u"TESTBUILD", c.testBuild);
        if (c.showLoading) rig.Set(u"SHOWLOADING", c.showLoading);
        mission::LevelStart race;
        race.fastLoad = c.levelFastLoad;
        race.loadScreenInput = true;
        rig.AddMission(kRaceMission, race, 1);
        // The case's index in the table, printed with each failure.
        const std::string what = std::to_string(&c - cases);

        EXPECT_EQ(rig.context.StartLevel(krString(kRaceMission), true, true, true), !c.screen) << what;
        EXPECT_EQ(rig.Layer()->IsLoaded(), !c.screen) << what;
        auto* screen = dynamic_cast<krLoadScreen*>(rig.engine.GetCurrentMLP());
        ASSERT_EQ(screen != nullptr, c.screen) << what;
        if (!screen) continue;
        ASSERT_NE(screen->GetMenu(), nullptr);
        EXPECT_EQ(screen->GetMenu()->GetName().View(), u"Menu\\Loading.krMenu");
        // The screen reads the mission once the world is built.
        EXPECT_EQ(rig.Firings(0x10001), -1) << what;
        FinishLoadScreen(rig.engine, *screen);
        EXPECT_TRUE(rig.Layer()->IsLoaded()) << what;
        EXPECT_EQ(rig.Firings(0x10001), 1) << what;
        EXPECT_EQ(rig.engine.GetCurrentMLP(), rig.Layer()) << what;
    }
}

TEST(krGameContext, TheLevelArchiveServesTheLoadAndOnlyItIsUnmounted)
{
    MountedTestFolder folder;
    std::string error;
    // An archive holding one world settings entry that adds rain. It is written below as the
    // loading menu's archive, and the rain count later proves the load read it.
    const auto archive =
        krx::Pack({{"GameSettings\\Maps\\World.xml", {'<', 'R', 'a', 'i', 'n', '/', '>'}}}, error);
    ASSERT_TRUE(archive) << error;
    folder.Write("KRD/Menu/Loading.krMenu.KRX", std::string(archive->begin(), archive->end()));
    // Every mount present now, plus the one the rig's in-memory files add.
    const size_t mounts = krFileSystem::GetMounts().size() + 1; // and the rig's files

    {
        // Loaded at once: the archive goes after the mission is read.
        ContextRig rig;
        rig.AddMission(kRaceMission);
        EXPECT_TRUE(rig.context.StartLevel(krString(kRaceMission), true, true, true));
        EXPECT_EQ(rig.CountOf(krRain::ClassId), 1u);
        EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    }
    {
        // Behind the loading screen: a menu archive mounted meanwhile stays.
        ContextRig rig;
        rig.engine.Init(MakeTestVideo(), nullptr, nullptr);
        rig.AddMission(kRaceMission);
        EXPECT_FALSE(rig.context.StartLevel(krString(kRaceMission), true, true, true));
        // Behind the screen the level archive stays mounted at the front of the list.
        ASSERT_EQ(krFileSystem::GetMounts().size(), mounts + 1);
        EXPECT_NE(dynamic_cast<krFastTableFS*>(krFileSystem::GetMounts().front()), nullptr);
        // This memory file system counts as a mount made while the screen runs, which raises the
        // count to mounts + 2.
        MemoryFileSystem menuArchive;
        auto& screen = dynamic_cast<krLoadScreen&>(*rig.engine.GetCurrentMLP());
        // Through the world build the archive stays; it goes once the missions are read.
        while (!rig.Layer()->IsLoaded())
            screen.Update(0.5f);
        EXPECT_EQ(krFileSystem::GetMounts().size(), mounts + 2);
        FinishLoadScreen(rig.engine, dynamic_cast<krLoadScreen&>(*rig.engine.GetCurrentMLP()));
        EXPECT_EQ(krFileSystem::GetMounts().size(), mounts + 1);
        // The level archive was the one removed, not the newest mount: the menu archive made
        // meanwhile is now at the front.
        EXPECT_EQ(krFileSystem::GetMounts().front(), &menuArchive);
        EXPECT_EQ(rig.CountOf(krRain::ClassId), 1u);
    }
}

TEST(krGameContext, AMissionListStartsTheFirstMissionThenTheOthersTogether)
{
    ContextRig rig;
    // A and C each get one helicopter node and B gets none, so two helicopter nodes are expected.
    rig.AddMission(u"Scripts\\A.krScript", {}, 1);
    rig.AddMission(u"Scripts\\B.krScript");
    rig.AddMission(u"Scripts\\C.krScript", {}, 1);
    const std::vector<krString> list{krString(u"Scripts\\A.krScript"), krString(u"Scripts\\B.krScript"),
                                     krString(u"Scripts\\C.krScript")};
    rig.context.LoadMissionList(list, true, true, true);
    // Each mission's roots: the start node, then a helicopter node but for B.
    EXPECT_EQ(rig.CountOf(krStartTrigger::ClassId), 3u);
    std::vector<krMessageReceiver*> nodes;
    rig.Scene()->FindAllEntitiesOfClass(nodes, krCreateChopper::ClassId);
    ASSERT_EQ(nodes.size(), 2u);
    for (krMessageReceiver* node : nodes)
        EXPECT_EQ(rig.Firings(node->GetEntityId()), 1) << node->GetEntityId();
    EXPECT_EQ(Texts(rig.Layer()->LoadedMissions), Texts(list));

    // An empty list is reported and changes nothing, so the two helicopters made earlier remain.
    rig.context.LoadMissionList({}, true, true, true);
    EXPECT_EQ(rig.console.Count(u"LoadMissionList: no mission to load"), 1);
    EXPECT_EQ(rig.CountOf(krChopper::ClassId), 2u);
}

TEST(krGameContext, ADeferredLoadRunsOnTheNextPendingLoadStep)
{
    ContextRig rig;
    rig.AddMission(kRaceMission, {}, 1);
    rig.context.pendingMission = krString(kRaceMission);
    rig.context.pendingRestart = true;
    // While LevelLoadPending is 0 the pending mission waits and no layer is made.
    rig.context.ProcessPendingLoad(0.1f);
    EXPECT_EQ(rig.Layer(), nullptr);

    LevelLoadPending = 1;
    rig.context.ProcessPendingLoad(0.1f);
    // The step that runs the load clears the flag back to 0.
    EXPECT_EQ(LevelLoadPending, 0);
    ASSERT_NE(rig.Layer(), nullptr);
    EXPECT_EQ(rig.Firings(0x10001), 1);
}

TEST(krGameContext, ItsMissionsTargetsAndItsPoliceManagerAreItsOwn)
{
    const std::u16string targetMission = u"Scripts\\Target.krScript";
    std::vector<uint8_t> target;
    // The mission kind named "target" is taken from the sample missions.
    for (auto& [name, bytes] : mission::KindMissions())
        if (name == "target") target = bytes;
    ContextRig rig;
    rig.AddMission(kRaceMission);
    rig.files.Put(targetMission, mission::AsText(target));
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    std::vector<int32_t> ids;
    // ReadMission adds the target mission's roots to the running level and returns their ids.
    rig.context.ReadMission(krString(targetMission), ids);
    ASSERT_EQ(ids.size(), 1u);
    krRunningGame& game = rig.context.MissionContext();
    // The running game's target directory is the context's own triggerTargets, so the new target
    // is registered there.
    ASSERT_EQ(game.GetTargetDirectory(), &rig.context.triggerTargets);
    ASSERT_EQ(rig.context.triggerTargets.targets.size(), 1u);
    EXPECT_EQ(rig.context.triggerTargets.targets[0]->GetEntityId(), ids[0]);
    EXPECT_EQ(game.GetPoliceManagerSlot(), &rig.context.policeManager);
}

TEST(krGameContext, PlayerSetupsAreFoundByNameWithTheFirstAsFallback)
{
    ContextRig rig;
    // With no setups there is nothing to fall back to, so the lookup gives null.
    EXPECT_EQ(rig.context.FindPlayerSetup(krString(u"Anyone")), nullptr);
    rig.context.playerSetups.resize(2);
    rig.context.playerSetups[0].name = krString(u"First");
    rig.context.playerSetups[1].name = krString(u"Second");
    // The name match ignores case: "SECOND" finds "Second".
    EXPECT_EQ(rig.context.FindPlayerSetup(krString(u"SECOND")), &rig.context.playerSetups[1]);
    // An unknown name falls back to the first setup.
    EXPECT_EQ(rig.context.FindPlayerSetup(krString(u"Nobody")), &rig.context.playerSetups[0]);
    const krPlayerSetup setup;
    EXPECT_EQ(setup.localSlot, -1);
    // A default setup has no local slot (-1), and its sixth factor is 5.
    EXPECT_FLOAT_EQ(setup.factors[5], 5.0f);
}

} // namespace
