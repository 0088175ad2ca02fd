/*
 * Checks krLoadScreen, the layer a level loads behind. StartLevel makes it the engine's current
 * layer, and each Update moves its progress through the global steps (0.01 to 0.10), then to 0.9
 * once the world is read, before the game layer takes over. LoadRig wraps a RootRig with files in
 * memory and sends recorded; a test calls Start before Run, then reads the progress, the report
 * bytes per target and the helicopter firings. The cases cover single player, Steam clients and
 * host, and a direct server with its session wait that ends 30 s after the last step forward. They
 * also cover menu messages, random load menus, effect preloading, mission lists and missions that
 * cannot be read.
 */
#include "game/root/context/krLoadScreen.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/net/krNetSessionMessages.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krTestNetServer.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{

// A game root whose level loads behind the load screen, windowless: its missions
// and files in memory, its sends recorded.
class LoadRig
{
public:
    explicit LoadRig(std::unique_ptr<krNetConnectionManager> server = nullptr,
                     std::unique_ptr<krNetClientConnection> client = nullptr)
        : root_(std::move(server), std::move(client))
    {
        krVariables.Set(krString(u"TESTBUILD"), krString(u"1"));
        AddMission(kRaceMission);
    }
    // MulticorePhysicsFlag is a global the load screen can set; clearing it here keeps it from
    // carrying over into later tests.
    ~LoadRig() { MulticorePhysicsFlag = 0; }

    // The start node with its values, then as many helicopter nodes.
    void AddMission(const std::u16string& path, const mission::LevelStart& start = {}, int32_t choppers = 1)
    {
        files.Put(path, mission::AsText(mission::LevelMission(start, choppers)));
    }
    // How often the race's helicopter node was fired; -1 before it is read.
    int32_t Firings()
    {
        // The node after the start node is read back by id; its created list holds one entry per
        // firing.
        auto* node = dynamic_cast<krCreateChopper*>(Root().GetScene()->GetEntity(0x10001));
        return node ? int32_t(node->created.size()) : -1;
    }
    // Starts the level; the load screen it leaves current.
    krLoadScreen& Start()
    {
        // StartLevel is expected to return false when the level loads behind a load screen, which
        // it leaves as the current layer.
        EXPECT_FALSE(Root().StartLevel(krString(kRaceMission), true, true, true));
        screen = dynamic_cast<krLoadScreen*>(root_.engine.GetCurrentMLP());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The progress after each update.
    std::vector<float> Run(int32_t updates, float dt = 0.5f)
    {
        std::vector<float> progress;
        // Stops as soon as the screen is no longer current, so the result can be shorter than
        // updates; ExpectProgress checks that length.
        for (int32_t i = 0; i < updates && Loading(); ++i)
        {
            screen->Update(dt);
            progress.push_back(screen->GetProgress());
        }
        return progress;
    }
    // The screen is loading for as long as it is the engine's current layer.
    bool Loading() const { return root_.engine.GetCurrentMLP() == screen; }
    // The bytes of the progress reports, oldest first.
    std::vector<int32_t> Reports(int32_t target) const
    {
        std::vector<int32_t> bytes;
        for (const SteamSendRecorder::Packet& packet : root_.steam.packets)
            if (packet.messageId == krProgressMessage::ClassId && packet.target == target)
                bytes.push_back(packet.payload.at(0));
        return bytes;
    }
    krGameRoot& Root() { return *root_.root; }
    RootRig& Session() { return root_; }

    GameFiles files;
    krLoadScreen* screen = nullptr;

private:
    RootRig root_;
};

std::vector<float> Steps(float first, float last, float step)
{
    std::vector<float> values;
    // The 1e-6 slack keeps the last value despite float rounding, so Steps(0.01f, 0.10f, 0.01f)
    // gives ten values from 0.01 to 0.10.
    for (int32_t i = 0; first + float(i) * step <= last + 1e-6f; ++i)
        values.push_back(first + float(i) * step);
    return values;
}

void ExpectProgress(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "update " << i;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const std::vector<float>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(krLoadScreen, SinglePlayerRunsItsStepsWithoutReportsAndStartsTheLevelOnce)
{
    LoadRig rig;
    krLoadScreen& screen = rig.Start();
    // Home-menu access is switched off while the screen runs, and the screen is registered as the
    // menu function for its class.
    EXPECT_EQ(krVariables.Get(u"HOMEMENUACCESS").GetValue().View(), u"0");
    EXPECT_EQ(FindMenuFunc(krLoadScreen::ClassId), &screen);
    ASSERT_NE(screen.GetMenu(), nullptr);
    EXPECT_EQ(screen.GetMenu()->GetName().View(), u"Menu\\Loading.krMenu");
    EXPECT_TRUE(screen.GetMenu()->active);

    const std::vector<float> progress = rig.Run(100);
    // Thirteen updates: 0 first, ten global steps of 0.01, 0.9 once the world is read, then 1.0 as
    // the game layer takes over, where Run(100) stops.
    ExpectProgress(progress, Join({{0.0f}, Steps(0.01f, 0.10f, 0.01f), {0.9f, 1.0f}}));
    EXPECT_TRUE(rig.Reports(0).empty());
    EXPECT_TRUE(rig.Session().steam.packets.empty());
    EXPECT_EQ(rig.Firings(), 1);
    EXPECT_EQ(rig.Session().engine.GetCurrentMLP(), rig.Root().gameLayer.get());
    EXPECT_FLOAT_EQ(screen.GetExitValue(), 1.0f);
}

TEST(krLoadScreen, ClientsReportTheirProgressToTheHostAndWaitForItsCompletion)
{
    for (const bool input : {false, true})
    {
        LoadRig rig;
        mission::LevelStart start;
        start.loadScreenInput = input;
        rig.AddMission(kRaceMission, start);
        rig.Session().Steam(1, 2);
        rig.Start();
        std::vector<float> progress = rig.Run(23);
        // A client then climbs by 0.005 from 0.905 to 0.95. It ends at 1.0, or at 0.999 when the
        // start asks for input and waits for a click.
        ExpectProgress(progress, Join({{0.0f},
                                       Steps(0.01f, 0.10f, 0.01f),
                                       {0.9f},
                                       Steps(0.905f, 0.95f, 0.005f),
                                       {input ? 0.999f : 1.0f}}));
        // Each report carries the progress of the update before.
        const std::vector<int32_t> reports = rig.Reports(0);
        ASSERT_EQ(reports.size(), 23u);
        // Each byte is the progress times 255 with the fraction dropped. reports[12] carries
        // update 11's 0.9, which is 229.5 and gives 229. reports[13] carries 0.905, which gives
        // 230, and reports[22] carries 0.95, which gives 242.
        EXPECT_EQ(reports[12], 229);
        EXPECT_EQ(reports[13], 230);
        EXPECT_EQ(reports[22], 242);
        rig.Run(2);
        // 0.999 gives 254, so a client that needs input never reports completion before its click.
        EXPECT_EQ(rig.Reports(0).back(), input ? 254 : 255);
        EXPECT_TRUE(rig.Loading()) << "the session wait";

        if (input)
        {
            krMenuColorData colour;
            colour.properties.Set(krString(u"EnabledColor"), krString(u"0.5,0.25"));
            // At the wait the colour moves all the way to the numbers given; the blue and alpha,
            // which are not given, stay at 1.
            EXPECT_EQ(krSendMessage<krMenuColor>(*rig.screen, colour), 1);
            EXPECT_EQ(std::vector<float>(colour.colour, colour.colour + 4),
                      (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
            krMenuClickedData click;
            krSendMessage<krMenuClicked>(*rig.screen, click);
            rig.Run(1);
            EXPECT_EQ(rig.Reports(0).back(), 255);
        }
        // The host's aggregate of 255 ends the client's wait on its next update.
        rig.Session().Deliver(krProgressMessage::ClassId, {255});
        rig.Run(1);
        EXPECT_FALSE(rig.Loading());
        EXPECT_EQ(rig.Reports(1).size(), 0u) << "only the host completes";
    }
}

TEST(krLoadScreen, TheHostWaitsForTheSessionThenCompletesOnceAndParksItsTimer)
{
    LoadRig rig;
    rig.Session().Steam(1, 1);
    rig.Session().AddPlayer(1, 1.0f);
    rig.Session().AddPlayer(2, 0.5f);
    rig.Start();
    rig.Run(20);
    EXPECT_TRUE(rig.Loading());
    // Progress is already 1.0, but the screen stays while the session waits for player 2, who is
    // at 0.5.
    EXPECT_FLOAT_EQ(rig.screen->GetProgress(), 1.0f);
    EXPECT_EQ(rig.Firings(), 0) << "the level starts at the exit";
    const size_t broadcasts = rig.Reports(1).size();
    // The host's own reports go to its own root, never to the clients.
    ASSERT_FALSE(rig.Reports(0).empty());
    for (const SteamSendRecorder::Packet& packet : rig.Session().steam.packets)
        if (packet.target == 0)
        {
            // Packets to target 0 are the host's own reports, each addressed to steam id 1.
            EXPECT_EQ(packet.steamId, 1u);
        }

    rig.Root().loadProgress = 1.0f;
    // With loadProgress at 1, the first zero-length update fires the level and sends the
    // completion, yet neither zero-length update drops the screen.
    rig.Run(1, 0.0f);
    rig.Run(1, 0.0f); // a frame time of 0 keeps the exit value at 0
    EXPECT_TRUE(rig.Loading());
    EXPECT_EQ(rig.Firings(), 1);
    EXPECT_FLOAT_EQ(rig.Root().progressTimer, krGameRoot::kParkedProgressTimer);
    std::vector<std::pair<uint64_t, int32_t>> completions;
    for (const SteamSendRecorder::Packet& packet : rig.Session().steam.packets)
        if (packet.target == 1 && packet.payload == std::vector<uint8_t>{255})
            completions.emplace_back(packet.steamId, packet.target);
    // The completion byte 255 goes to target 1 under steam ids 0 and 1, and Reports(1) grows by
    // those same two packets.
    EXPECT_EQ(completions, (std::vector<std::pair<uint64_t, int32_t>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(rig.Reports(1).size(), broadcasts + 2);

    // A nonzero frame time lets the screen go, and the helicopter node is not fired a second time.
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.Firings(), 1);
}

TEST(krLoadScreen, TheSessionWaitEndsAfter30SecondsWithOneLine)
{
    LoadRig rig;
    rig.Session().Steam(1, 2);
    rig.Session().AddPlayer(1, 1.0f);
    rig.Session().AddPlayer(2, 0.5f);
    rig.Session().AddPlayer(3, 0.0f);
    rig.Start();
    // 59 half-second frames make 29.5 s; the 60th reaches 30 s, ends the wait and prints one line
    // counting the two players below 1.0.
    rig.Run(59);
    EXPECT_TRUE(rig.Loading());
    EXPECT_EQ(rig.Session().console.Count(u"players not loaded"), 0);
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.Session().console.Count(u"2 players not loaded"), 1);
}

TEST(krLoadScreen, ADirectServerSendsNoProgressReportButItsCompletion)
{
    std::unique_ptr<krNetConnectionManager> server = MakeTestNetServer();
    AddTestNetClient(*server, 5);
    LoadRig rig(std::move(server));
    rig.Start();
    rig.Root().progressTimer = -1e9f; // the root's own broadcast stays out of the record
    // Fourteen updates pass the steps of a lone player, after which the screen waits for
    // loadProgress.
    rig.Run(14);
    EXPECT_TRUE(rig.Loading());
    rig.Root().loadProgress = 1.0f;
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    const krTestPacket completion{1, krProgressMessage::ClassId, {255}};
    // Connection 5 receives only the reliable completion byte 255, and no progress report is sent.
    EXPECT_EQ(TestReliablePackets(*rig.Root().udpServer, 5), std::vector<krTestPacket>{completion});
    EXPECT_EQ(rig.Session().console.Count(u"Sending progress"), 0);
}

// A direct server made for two clients (connections 5 and 6), whose own
// record has loaded; its clients join and report through its root.
struct DirectHostRig : LoadRig
{
    // Player 0 starts loaded, and two remote records are added before Start so that the wait
    // counts them from the first update.
    DirectHostRig() : LoadRig(ServerWithClients())
    {
        Session().AddPlayer(0, 1.0f);
        Root().AddRemoteRecords(2);
        Start();
    }
    static std::unique_ptr<krNetConnectionManager> ServerWithClients()
    {
        std::unique_ptr<krNetConnectionManager> server = MakeTestNetServer();
        AddTestNetClient(*server, 5);
        AddTestNetClient(*server, 6);
        return server;
    }
    // Admit delivers a connect event from the given connection; Report delivers that connection's
    // progress byte.
    void Admit(int32_t id) { Session().Deliver(krConnectMessage::ClassId, {kSessionEventByte}, id); }
    void Report(int32_t id, uint8_t progress)
    {
        Session().Deliver(krProgressMessage::ClassId, {progress}, id);
    }
    int32_t GaveUp() { return Session().console.Count(u"players not loaded"); }
    // Frames of the given seconds in which both connections stay alive, as
    // their machines' pings keep them.
    void RunHearingClients(float seconds)
    {
        for (float ran = 0.0f; ran < seconds && Loading(); ran += 0.5f)
        {
            for (const int32_t id : {5, 6})
                Root().udpServer->FindConnection(id, 0).silence = 0.0f;
            Run(1);
        }
    }
};

// Half-second frames: 58 of them stay within the session wait, also counted
// from the frame that saw the last step forward.
constexpr int32_t kAlmostTheWait = 58;

TEST(krLoadScreen, TheHostWaitsForClientsThatJoinAndLoadLateForAsLongAsTheyLoadOn)
{
    DirectHostRig rig;
    // Each admission or report between runs is a step forward that restarts the 30 s; five runs of
    // 58 frames add up to 145 s.
    rig.Run(kAlmostTheWait);
    rig.Admit(5);
    rig.Run(kAlmostTheWait);
    rig.Report(5, 128);
    rig.Run(kAlmostTheWait);
    rig.Admit(6);
    rig.Run(kAlmostTheWait);
    rig.Report(6, 20);
    rig.Report(5, 255);
    rig.Run(kAlmostTheWait);
    EXPECT_TRUE(rig.Loading()) << "145 s in, every step within 30 s of the last";
    EXPECT_EQ(rig.Firings(), 0);
    rig.Report(6, 255);
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.Firings(), 1);
    EXPECT_EQ(rig.GaveUp(), 0);
}

TEST(krLoadScreen, TheWaitEnds30SecondsAfterTheSessionLastMovedForward)
{
    // A client that stops, or sways back and forth below its best, holds
    // the host no longer; nor does one that joins and never loads.
    DirectHostRig rig;
    rig.Admit(5);
    rig.Admit(6);
    rig.Report(5, 128);
    rig.Run(30);
    // None of these goes past the best so far, 128, so none of them restarts the wait.
    for (const uint8_t progress : {uint8_t(0), uint8_t(128), uint8_t(64), uint8_t(128)})
    {
        rig.Report(5, progress);
        rig.Run(7);
    }
    // 30, then 4 runs of 7, then 2 frames make 60 frames after the report of 128, which is 29.5 s
    // counted from the frame that saw it; the 61st frame reaches 30 s.
    rig.Run(2);
    EXPECT_TRUE(rig.Loading()) << "29.5 s after the step forward";
    EXPECT_EQ(rig.GaveUp(), 0);
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.GaveUp(), 1);
    EXPECT_EQ(rig.Session().console.Count(u"2 players not loaded"), 1);
}

TEST(krLoadScreen, ADirectHostWaitsForEveryFreePlaceToBeTaken)
{
    // Players that start late on a busy machine are still in the race from
    // its start.
    DirectHostRig rig;
    // While a place is free, the host waits through 300 s without giving up, both before and after
    // connection 5 loads.
    rig.RunHearingClients(300.0f);
    rig.Admit(5);
    rig.Report(5, 255);
    rig.RunHearingClients(300.0f);
    EXPECT_TRUE(rig.Loading()) << "a place is free";
    EXPECT_EQ(rig.GaveUp(), 0);
    rig.Admit(6);
    rig.Report(6, 255);
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.Firings(), 1);
    EXPECT_EQ(rig.GaveUp(), 0);
}

TEST(krLoadScreen, AClientWaitsWhileTheHostsProgressRises)
{
    LoadRig rig;
    rig.Session().Steam(1, 2);
    rig.Start();
    // Each rising aggregate restarts the client's wait. After the last, 249, 58 plus 2 frames keep
    // it, and the 61st ends it with one line.
    for (const uint8_t aggregate : {uint8_t(100), uint8_t(150), uint8_t(200), uint8_t(249)})
    {
        rig.Session().Deliver(krProgressMessage::ClassId, {aggregate});
        rig.Run(kAlmostTheWait);
    }
    rig.Run(2);
    EXPECT_TRUE(rig.Loading());
    rig.Run(1);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(rig.Session().console.Count(u"players not loaded"), 1);
}

TEST(krLoadScreen, MulticorePhysicsLeavesTheScreenBlackAndSetsTheSwitch)
{
    LoadRig rig;
    // With MulticorePhysics set, the screen opens no menu and sets the global flag instead.
    krVariables.Set(krString(u"MulticorePhysics"), krString(u"1"));
    krLoadScreen& screen = rig.Start();
    EXPECT_EQ(screen.GetMenu(), nullptr);
    EXPECT_EQ(MulticorePhysicsFlag, 1);
}

TEST(krLoadScreen, AMenuPatternPicksOneMatchAtRandomAndItsSessionVariant)
{
    for (const bool multiplayer : {false, true})
    {
        LoadRig rig;
        for (const char16_t* name : {u"Menu\\LoadA.krMenu", u"Menu\\LoadB.krMenu", u"Menu\\LoadC.krMenu"})
            rig.files.Put(name, "");
        mission::LevelStart start;
        start.loadScreen = krString(u"Menu\\Load*.krMenu");
        rig.AddMission(kRaceMission, start);
        if (multiplayer) rig.Session().Steam(1, 2);
        krStringArray matches;
        ListFiles(matches, krString(u"Menu\\Load*.krMenu"), true, false);
        ASSERT_EQ(matches.size(), 3u);
        SeedRandom(7);
        // Seeding the same value before each draw makes the screen's RandomInt pick the same one
        // of the three matches as this draw.
        const std::u16string expected(matches[size_t(RandomInt()) % 3].View());
        SeedRandom(7);
        const std::u16string chosen(rig.Start().GetMenu()->GetName().View());
        // In a session, the seven characters of .krMenu are replaced by _MP.krMenu.
        EXPECT_EQ(chosen, multiplayer ? expected.substr(0, expected.size() - 7) + u"_MP.krMenu" : expected);
    }
}

TEST(krLoadScreen, MenuElementsAskForTheProgressAndClickOnlyAtTheWait)
{
    LoadRig rig;
    mission::LevelStart start;
    start.loadScreenInput = true;
    rig.AddMission(kRaceMission, start);
    krLoadScreen& screen = rig.Start();
    // After three updates the screen's own progress is 0.02 (0, 0.01, 0.02).
    rig.Run(3);
    rig.Root().loadProgress = 0.25f;
    krPropertyTable parent;
    parent.Set(krString(u"Total"), krString(u"1"));
    krMenuValueData total;
    // A value element whose parent table has Total receives the root's loadProgress; one without
    // receives the screen's own progress.
    total.properties.AddParent(&parent);
    krMenuValueData own;
    EXPECT_EQ(krSendMessage<krMenuValue>(screen, total), 1);
    EXPECT_EQ(krSendMessage<krMenuValue>(screen, own), 1);
    EXPECT_FLOAT_EQ(total.value, 0.25f);
    EXPECT_FLOAT_EQ(own.value, 0.02f);

    krMenuTextData text;
    text.text = krString(u"kept");
    // Text messages are answered but leave the text as it was.
    EXPECT_EQ(krSendMessage<krMenuText>(screen, text), 1);
    EXPECT_EQ(text.text.View(), u"kept");
    krMenuClickedData click;
    krMenuColorData colour;
    colour.properties.Set(krString(u"EnabledColor"), krString(u"0,0,0,0"));
    krSendMessage<krMenuClicked>(screen, click);
    krSendMessage<krMenuColor>(screen, colour);
    // Before the wait, a click leaves the progress alone and the colour stays white.
    EXPECT_FLOAT_EQ(screen.GetProgress(), 0.02f);
    EXPECT_EQ(std::vector<float>(colour.colour, colour.colour + 4), (std::vector<float>{1, 1, 1, 1}));
    // A host or single player with the input flag stays at 0.9.
    rig.Run(20);
    EXPECT_FLOAT_EQ(screen.GetProgress(), 0.9f);
    krSendMessage<krMenuClicked>(screen, click);
    EXPECT_FLOAT_EQ(screen.GetProgress(), 0.9f);
}

TEST(krLoadScreen, TheLevelsGlobalEffectPreloadsEveryEffectInNameOrder)
{
    for (const bool preload : {false, true})
    {
        LoadRig rig;
        // A PreloadFX element in the world's effect file makes the global effect load every FX
        // file; without it, the global effect has no children.
        rig.files.Put(u"Misc\\Maps\\World.xml", preload ? "<FX><PreloadFX/></FX>" : "<FX/>");
        rig.files.Put(u"FX\\b.xml", "<FX/>");
        rig.files.Put(u"FX\\a.xml", "<FX/>");
        rig.Start();
        rig.Run(8);
        std::vector<krMessageReceiver*> found;
        rig.Root().GetScene()->FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        ASSERT_EQ(found.size(), 1u);
        const auto& global = static_cast<const krEffectSystem&>(*found.front());
        EXPECT_EQ(global.GetFileName().View(), u"Misc\\Maps\\World.xml");
        // The global effect keeps its world file name and is not released automatically, unlike
        // each preloaded child.
        EXPECT_FALSE(global.GetAutoRelease());
        std::vector<std::u16string> children;
        for (const krEffectSystem::PermanentPart& child : global.permanentParts)
        {
            const auto& effect = static_cast<const krEffectSystem&>(*child.part);
            children.emplace_back(effect.GetFileName().View());
            EXPECT_TRUE(effect.GetAutoRelease());
            EXPECT_EQ(child.entityId, 0);
            // Each child is found in the global effect's cache under the hash of its file name.
            EXPECT_EQ(global.Cache()->Find(effect.GetFileName().Hash()), &effect);
        }
        EXPECT_EQ(children, preload ? (std::vector<std::u16string>{u"FX\\a.xml", u"FX\\b.xml"})
                                    : std::vector<std::u16string>{});
        EXPECT_EQ(global.Cache()->Size(), children.size());
    }
    // The count is checked after every rig is gone, so each cached effect left with its scene.
    EXPECT_EQ(krEffectCache::LiveCount(), 0u) << "the effects left the cache with their scene";
}

TEST(krLoadScreen, FurtherMissionsFireLocallyAndTheArchiveGoesAfterThem)
{
    LoadRig rig;
    rig.AddMission(u"Scripts\\More.krScript", {}, 0);
    std::vector<krString> list{krString(kRaceMission), krString(u"Scripts\\More.krScript")};
    // Loads two missions behind one screen. The second mission's root comes after both roots of
    // the first in GetRootIds.
    rig.Root().LoadMissionList(list, true, true, true);
    auto* screen = dynamic_cast<krLoadScreen*>(rig.Session().engine.GetCurrentMLP());
    ASSERT_NE(screen, nullptr);
    rig.screen = screen;
    rig.Run(13);
    EXPECT_FALSE(rig.Loading());
    EXPECT_EQ(screen->GetRootIds(), (std::vector<int32_t>{0x10000, 0x10001, 0x20000}));
    const auto* first = dynamic_cast<krTrigger*>(rig.Root().GetScene()->GetEntity(0x10000));
    const auto* further = dynamic_cast<krTrigger*>(rig.Root().GetScene()->GetEntity(0x20000));
    ASSERT_TRUE(first && further);
    EXPECT_FALSE(first->localFire);
    // Only the further mission's root is marked to fire locally.
    EXPECT_TRUE(further->localFire);
}

// The start node reads, so the world is built; the whole mission does not:
// the layer, which would run without it, is never shown and the run ends.
TEST(krLoadScreen, AMissionThatDoesNotReadWholeIsRefusedAndEndsTheRun)
{
    LoadRig rig;
    const std::vector<uint8_t> whole = mission::LevelMission();
    // Cutting four bytes off the end leaves the start node readable but not the whole mission.
    rig.files.Put(kRaceMission, mission::AsText(mission::Cut(whole, whole.size() - 4)));
    krEngine& engine = rig.Session().engine;
    // Running is set first so the refused mission can be seen to stop it.
    engine.SetRunning(true);
    ConsoleCapture console;
    rig.Start();
    rig.Run(100);
    EXPECT_TRUE(rig.Loading()) << "the game layer was made current";
    EXPECT_EQ(console.Count(u"Reading error in " + kRaceMission), 1);
    EXPECT_EQ(console.Count(u"^1Mission " + kRaceMission + u" could not be read; the run ends"), 1);
    EXPECT_FALSE(engine.IsRunning());
}

// Frame times the test sets, as the engine's clock.
class FixedClock : public krEngineClock
{
public:
    void Start() override {}
    // Every frame lasts 0.5 s, matching Run's default step when engine.Frame drives the screen.
    float Lap() override { return 0.5f; }
    void Sleep(float) override {}
};

TEST(krLoadScreen, TheEngineDropsAndDeletesItInTheStepThatMakesTheGameLayerCurrent)
{
    LoadRig rig;
    krEngine& engine = rig.Session().engine;
    engine.SetClock(std::make_unique<FixedClock>());
    engine.SetFlag(krEngineFlag::StackEnabled, true);
    krLoadScreen& screen = rig.Start();
    for (int32_t i = 0; i < 100 && engine.GetCurrentMLP() == &screen; ++i)
    {
        EXPECT_EQ(krVariables.Get(u"HOMEMENUACCESS").GetValue().View(), u"0");
        // The engine's own frame drives the screen here, so the engine itself must drop it;
        // home-menu access stays 0 until then.
        engine.Frame();
    }
    EXPECT_EQ(engine.GetCurrentMLP(), rig.Root().gameLayer.get());
    EXPECT_FALSE(rig.Root().IsLoadScreen(&screen));
    // The screen is not left behind on the layer stack.
    EXPECT_TRUE(engine.GetMLPStack().Empty() || engine.GetMLPStack().Top() == nullptr);
    EXPECT_EQ(krVariables.Get(u"HOMEMENUACCESS").GetValue().View(), u"1");
    // Once the screen is gone, home-menu access is back at 1 and no menu function is registered
    // for the class.
    EXPECT_EQ(FindMenuFunc(krLoadScreen::ClassId), nullptr);
}

TEST(krLoadScreen, WithoutAMenuItDrawsAnOpaqueBlackScreen)
{
    ShaderTestMount shaders;
    LoadRig rig;
    krEngine& engine = rig.Session().engine;
    TestVideoWindow window;
    std::unique_ptr<D3D9Video> owned = MakeTestVideo();
    D3D9Video& video = *owned;
    engine.Init(std::move(owned), nullptr, nullptr);
    CreateTestRenderer(video, window, 640, 480);
    engine.Start();
    // MulticorePhysics leaves the screen without a menu, so Render draws only the black quad.
    krVariables.Set(krString(u"MulticorePhysics"), krString(u"1"));
    krLoadScreen& screen = rig.Start();
    video.GetDevice()->GetRecorder().Clear();
    video.BeginScene();
    screen.Render();
    video.EndScene();
    const std::vector<SpriteQuad> quads = RecordedSpriteQuads(video, *engine.GetSpriteRenderer());
    ASSERT_EQ(quads.size(), 1u);
    // One quad covers the whole 640 by 480 target, fully opaque with zero red, green and blue.
    EXPECT_EQ(std::vector<float>(quads[0].rect, quads[0].rect + 4), (std::vector<float>{0, 0, 640, 480}));
    EXPECT_EQ(quads[0].colour.a, 1.0f);
    EXPECT_EQ(quads[0].colour.r + quads[0].colour.g + quads[0].colour.b, 0.0f);
}

TEST(krLoadScreen, BlendMenuColorMovesTowardsTheNumbersGiven)
{
    struct Case
    {
        const char16_t* text;
        float factor;
        float expected[4];
    };
    // The colour starts white and moves towards the numbers by the factor, clamped to 0..1, and
    // missing parts stay 1. For example, 1 + 0.5 × (0.5 − 1) = 0.75. A factor of 2 towards 0 gives
    // −1, which is kept at 0, and a factor of −1 gives 2, which is kept at 1.
    const Case cases[] = {
        {u"0.5,0.25", 1.0f, {0.5f, 0.25f, 1.0f, 1.0f}},
        {u"0.5,0.25", 0.5f, {0.75f, 0.625f, 1.0f, 1.0f}},
        {u"0,0,0,0", 2.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {u"0,0,0,0", -1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        krMenuColorData record;
        BlendMenuColor(record, krString(c.text), c.factor);
        EXPECT_EQ(std::vector<float>(record.colour, record.colour + 4),
                  std::vector<float>(c.expected, c.expected + 4));
    }
}

} // namespace

// Light plug-ins look their glow containers up while the world's objects
// read their parameters: the level's global effect registers them first.
TEST(krLoadScreen, TheGlobalEffectsContainersExistBeforeTheWorldLoads)
{
    // Registers the particle parts so the ParticleContainer element in the world's effect file is
    // read.
    RegisterParticleEffectParts();
    LoadRig rig;
    rig.files.Put(u"Misc\\Maps\\World.xml", "<FX><ParticleContainer Name='Glow' MaxParticles='16'/></FX>");
    krLoadScreen& screen = rig.Start();
    const uint32_t glow = krString(u"Glow").Hash();
    float progressWhenFound = -1.0f;
    for (int32_t i = 0; i < 60 && rig.Loading(); ++i)
    {
        screen.Update(0.5f);
        // Records the first progress at which the Glow container can be found in the mission
        // context.
        if (progressWhenFound < 0.0f &&
            krContainerRegistry<krParticleContainer>::Find(rig.Root().MissionContext(), glow))
            progressWhenFound = screen.GetProgress();
    }
    EXPECT_FALSE(rig.Loading());
    // The global steps report up to 0.1; the world's load reports from there on.
    EXPECT_GE(progressWhenFound, 0.0f);
    EXPECT_LE(progressWhenFound, 0.1f);
}
