/*
 * Tests a game root as a game context: which classes and messages it answers to, and the
 * delivery-gate rows it declares for sizes and Steam. It also checks the session-mode script
 * functions, the progress byte, and what Update sends on a timer for host, client, single-player
 * and direct sessions. Further tests cover the counting of Steam id changes and how a game house
 * links the engine to the root's layer. Each test builds its own RootRig, and some set a Steam
 * session or start a game layer first.
 */
#include "engine/core/scene/krScheduler.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/runtime/krGameAccess.h"
#include "game/base/krRunningGame.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/support/krTestNetServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{

TEST(GameRoot, IsAGameContextAndNothingElse)
{
    RootRig rig;
    EXPECT_EQ(rig.root->GetClassName().View(), u"krGameRoot");
    EXPECT_TRUE(rig.root->IsKindOf(krGameRoot::ClassId));
    EXPECT_TRUE(rig.root->IsKindOf(krGameContext::ClassId));
    EXPECT_FALSE(rig.root->IsKindOf(krPingMessage::ClassId));
    // The root must handle the three local relays, the disconnect, and the five network messages.
    for (const int32_t id :
         {krGeometryAdd::ClassId, krGeometryDel::ClassId, krBodyInit::ClassId, krDisconnectMessage::ClassId,
          krConfirmMessage::ClassId, krProgressMessage::ClassId, krPingMessage::ClassId,
          krAddPlayerMessage::ClassId, krSteamMessage::ClassId})
        EXPECT_TRUE(rig.root->HandlesMessage(id)) << id;
}

TEST(GameRoot, DeclaresItsRowsOfTheDeliveryGate)
{
    RootRig rig;
    struct Row
    {
        int32_t messageId, minSize, maxSize;
        bool overSteam;
    };
    // Each row gives the only payload sizes the gate lets through and whether the message may
    // arrive over Steam. A confirm comes only over a direct connection.
    const Row rows[] = {{krPingMessage::ClassId, 1, 1, true},
                        {krProgressMessage::ClassId, 1, 1, true},
                        {krSteamMessage::ClassId, 1, 16376, true},
                        {krConfirmMessage::ClassId, 4, 4, false},
                        {krAddPlayerMessage::ClassId, 133, 133, true}};
    for (const Row& row : rows)
    {
        const krDeliveryRule* rule = FindDeliveryRule(row.messageId);
        ASSERT_NE(rule, nullptr) << row.messageId;
        EXPECT_EQ(rule->minSize, row.minSize);
        EXPECT_EQ(rule->maxSize, row.maxSize);
        EXPECT_EQ(rule->overSteam, row.overSteam);
    }
    EXPECT_EQ(FindDeliveryRule(krGeometryAdd::ClassId), nullptr)
        << "local messages never arrive from outside";
    // The session's own events reach the root from this machine's transport
    // alone: their handlers ask no sender.
    for (const int32_t id : {krDisconnectMessage::ClassId, krConnectMessage::ClassId,
                             krServerMessage::ClassId, krFilterConnection::ClassId})
        EXPECT_EQ(FindDeliveryRule(id), nullptr) << id;
}

TEST(GameRoot, SessionModesFollowTheHostIdAndTheConnections)
{
    struct Case
    {
        const char* name;
        uint64_t host, local;
        bool server, client;
        // MPServer MPClient SPGame MPGame SPOrServer SteamMP
        bool answers[6];
    };
    // Each row lists the six script answers in the order of functions. Steam host and client are
    // told apart only by whether the host id equals the local id.
    const Case cases[] = {
        {"single player", 0, 0, false, false, {false, false, true, false, true, false}},
        {"Steam host", 7, 7, false, false, {true, false, false, true, true, true}},
        {"Steam client", 7, 9, false, false, {false, true, false, true, false, true}},
        {"direct server", 0, 0, true, false, {true, false, false, true, true, false}},
        {"direct client", 0, 0, false, true, {false, true, false, true, false, false}},
    };
    const char* functions[] = {"MPServer", "MPClient", "SPGame", "MPGame", "SPOrServer", "SteamMP"};
    for (const Case& c : cases)
    {
        // A direct server or client connection is passed in only for the direct cases. The Steam
        // ids stay 0 there.
        RootRig rig(c.server ? MakeTestNetServer() : nullptr, c.client ? MakeTestNetClient() : nullptr);
        rig.Steam(c.host, c.local);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rig.Ask(functions[i]), c.answers[i]) << c.name << " " << functions[i];
    }
}

TEST(GameRoot, ResetMPConnectionGivesTheSinglePlayerAnswersAgain)
{
    RootRig rig;
    rig.Steam(7, 9);
    rig.root->loadProgress = 0.5f;
    rig.root->progressTimer = krGameRoot::kParkedProgressTimer;
    // ResetMPConnection returns no values. It clears the session, zeroes the progress and puts the
    // parked timer back to 1.0.
    rig.host.RunUtf8(0, "results = select('#', ResetMPConnection())");
    lua_getglobal(rig.host.GetState(), "results");
    EXPECT_EQ(lua_tointeger(rig.host.GetState(), -1), 0);
    lua_pop(rig.host.GetState(), 1);
    EXPECT_TRUE(rig.Ask("SPGame"));
    EXPECT_FALSE(rig.Ask("MPClient"));
    EXPECT_EQ(rig.root->loadProgress, 0.0f);
    EXPECT_EQ(rig.root->progressTimer, 1.0f);
}

TEST(GameRoot, ProgressByteAveragesTheRecordsBelowCompletion)
{
    struct Case
    {
        std::vector<float> progress;
        uint8_t expected;
    };
    // The byte is the records' mean progress, scaled so that a full set reads 249 rather than 255.
    // One record at 0.5 gives 124, records at 0.5 and 1.0 give 187, and no records give 0.
    const Case cases[] = {
        {{1.0f}, 249}, {{1.0f, 1.0f, 1.0f}, 249}, {{0.5f, 1.0f}, 187}, {{0.5f}, 124}, {{}, 0}};
    for (const Case& c : cases)
    {
        RootRig rig;
        for (const float p : c.progress)
            rig.AddPlayer(0, p);
        EXPECT_EQ(rig.root->ProgressByte(), c.expected) << c.progress.size();
    }
}

TEST(GameRoot, ASinglePlayerUpdateSendsNothing)
{
    RootRig rig;
    rig.StartLayer(true);
    for (int i = 0; i < 10; ++i)
        rig.root->Update(0.5f);
    EXPECT_TRUE(rig.steam.packets.empty());
    EXPECT_TRUE(rig.calls.calls.empty());
}

TEST(GameRoot, ALoadedClientPingsOnlyOnceMoreThanASecondHasPassed)
{
    RootRig rig;
    rig.Steam(7, 9);
    rig.StartLayer(false);
    // While the layer is still loading, the ping timer does not advance.
    rig.root->Update(2.0f);
    EXPECT_EQ(rig.root->pingTimer, 0.0f) << "a client still loading keeps its ping timer";
    rig.root->gameLayer->Loaded = true;
    rig.root->Update(0.5f);
    rig.root->Update(0.5f);
    // Two steps of 0.5 s make exactly 1.0 s. A ping is sent only once the total is above one
    // second.
    EXPECT_TRUE(rig.steam.packets.empty()) << "exactly 1.0 s is not enough";
    // 1.25 s passes the mark, so one one-byte ping goes to the host with target 0, and the timer
    // restarts at 0.
    rig.root->Update(0.25f);
    ASSERT_EQ(rig.steam.packets.size(), 1u);
    const SteamSendRecorder::Packet& ping = rig.steam.packets[0];
    EXPECT_EQ(ping.steamId, 7u);
    EXPECT_EQ(ping.target, 0);
    EXPECT_EQ(ping.messageId, krPingMessage::ClassId);
    EXPECT_EQ(ping.payload.size(), 1u);
    EXPECT_EQ(rig.root->pingTimer, 0.0f);
}

TEST(GameRoot, AHostBroadcastsProgressOnItsFirstUpdateThenEveryQuarterSecond)
{
    RootRig rig;
    rig.Steam(7, 7);
    rig.AddPlayer(7, 0.5f);
    // The first update broadcasts, and the 0.25 s step reaches the quarter-second mark and
    // broadcasts again. The extra 0.125 s does not. With one record at 0.5 the byte is 124.
    rig.root->Update(0.0f);
    rig.root->Update(0.25f);
    rig.root->Update(0.125f);
    ASSERT_EQ(rig.steam.packets.size(), 2u);
    for (const SteamSendRecorder::Packet& packet : rig.steam.packets)
    {
        EXPECT_EQ(packet.steamId, 0u) << "a broadcast";
        EXPECT_EQ(packet.target, 1);
        EXPECT_EQ(packet.messageId, krProgressMessage::ClassId);
        EXPECT_EQ(packet.payload, std::vector<uint8_t>{124});
    }

    // Reset makes the next update broadcast at once.
    rig.root->Reset();
    rig.root->Update(0.0f);
    EXPECT_EQ(rig.steam.packets.size(), 3u) << "after a reset the next update broadcasts";
}

TEST(GameRoot, AParkedProgressTimerSilencesTheHostUntilReset)
{
    RootRig rig;
    rig.Steam(7, 7);
    rig.root->progressTimer = krGameRoot::kParkedProgressTimer;
    for (int i = 0; i < 100; ++i)
        rig.root->Update(1.0f);
    EXPECT_TRUE(rig.steam.packets.empty());
    // ResetMPConnection clears the Steam ids, so the session is set again before the broadcast can
    // resume.
    rig.host.RunUtf8(0, "ResetMPConnection()");
    rig.Steam(7, 7);
    rig.root->Update(0.0f);
    EXPECT_EQ(rig.steam.packets.size(), 1u);
}

TEST(GameRoot, TheUpdateTakesTheLocalIdFromTheSteamLayer)
{
    RootRig rig;
    rig.steam.localId = 42;
    rig.root->Update(0.0f);
    EXPECT_EQ(rig.root->localPlayerId, 42u);
}

TEST(GameRoot, EveryChangeOfItsSteamIdsIsCountedAndReadsAreNot)
{
    RootRig rig;
    EXPECT_TRUE(rig.root->CountsIdChanges());
    krGameRoot& root = *rig.root;
    struct Change
    {
        const char* what;
        std::function<void()> change;
        bool counted;
    };
    // The changes run in order on one root, so each sees the earlier ones. The read expects local
    // id 11 from the update and one record from the assignment, because the reset left both in
    // place.
    const Change changes[] = {
        {"the host id", [&] { root.hostId = 7; }, true},
        {"the same host id again", [&] { root.hostId = 7; }, false},
        {"the local id", [&] { root.localPlayerId = 9; }, true},
        {"the local id from the update", [&] { rig.steam.localId = 11, root.Update(0.0f); }, true},
        {"a record added", [&] { root.playerSetups.emplace_back(DefaultPlayerSetup()); }, true},
        {"a record's id", [&] { root.playerSetups[0].playerId = 7; }, true},
        {"the records as the replay takes them", [&] { root.GetPlayerSetups().clear(); }, true},
        {"the records assigned", [&] { root.playerSetups = {DefaultPlayerSetup()}; }, true},
        {"the session reset", [&] { root.ResetMPConnection(); }, true},
        {"the session's answers read",
         [&]
         {
             const krSteamSession& session = root;
             EXPECT_EQ(session.GetHostSteamId(), 0u);
             EXPECT_EQ(session.GetLocalSteamId(), 11u);
             EXPECT_EQ(session.GetPlayerCount(), 1u);
             EXPECT_EQ(session.GetPlayerSteamId(0), DefaultPlayerSetup().playerId);
             EXPECT_EQ(std::as_const(root).playerSetups.size(), 1u);
         },
         false},
    };
    for (const Change& change : changes)
    {
        const uint32_t before = SessionIdChanges();
        change.change();
        EXPECT_EQ(SessionIdChanges() != before, change.counted) << change.what;
    }
}

TEST(GameRoot, DirectSessionsUseTheirScenes)
{
    std::unique_ptr<krNetConnectionManager> manager = MakeTestNetServer();
    AddTestNetClient(*manager, 5);
    RootRig server(std::move(manager));
    // A direct server sends its progress to client 5 reliably with target 1, not through the
    // session call recorder.
    server.root->Update(0.0f);
    EXPECT_TRUE(server.calls.calls.empty());
    const std::vector<krTestPacket> sent = TestReliablePackets(*server.root->udpServer, 5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, 1);
    EXPECT_EQ(sent[0].messageId, krProgressMessage::ClassId);

    RootRig client(nullptr, MakeTestNetClient());
    client.StartLayer(true);
    const TestClientSendLines sends;
    // A loaded direct client past one second sends its ping through the client connection.
    client.root->Update(1.5f);
    EXPECT_EQ(sends.Lines(),
              std::vector<std::string>{"Send 0 " + std::to_string(krPingMessage::ClassId) + " 1"});
}

TEST(GameRoot, TheEngineReachesTheGameThroughTheRootsLayer)
{
    RootRig rig;
    krGameAccess& access = rig.house.LayerAccess();
    EXPECT_EQ(access.GetPhysicsWorld(), nullptr);
    rig.StartLayer(true);
    EXPECT_EQ(access.GetPhysicsWorld(), rig.root->gameLayer->PhysicsWorld);
    EXPECT_EQ(access.GetScheduler(), rig.root->gameLayer->Scheduler.get());
    EXPECT_EQ(access.GetShaderParams(), rig.root->gameLayer->WorldParams);
    // Once the root is deleted, the house's access answers with no scheduler.
    rig.house.DeleteRoot();
    EXPECT_EQ(access.GetScheduler(), nullptr);
}

TEST(GameRoot, TheHousesHooksLeadToItsRootUntilTheHouseGoes)
{
    RootRig rig;
    rig.StartLayer(true);
    {
        krGameHouse other;
        // Hooking a house that holds no root makes the global hooks answer as if there were no
        // game.
        other.Hook(nullptr);
        EXPECT_EQ(GetGameScheduler(), nullptr) << "a house without a root answers as no game";
        rig.house.Hook(nullptr);
        EXPECT_EQ(GetGameScheduler(), rig.root->gameLayer->Scheduler.get());
        EXPECT_EQ(rig.house.Game().GetPhysicsWorld(), rig.root->gameLayer->PhysicsWorld);
    }
    // When the other house is destroyed, only its own hooks are cleared. The rig's house, hooked
    // last, still leads to its root.
    EXPECT_EQ(GetGameScheduler(), rig.root->gameLayer->Scheduler.get())
        << "a house gone clears only its own hooks";
    rig.house.DeleteRoot();
    EXPECT_EQ(GetGameScheduler(), nullptr);
    EXPECT_EQ(rig.house.Game().GetPhysicsWorld(), nullptr);
    {
        krGameHouse last;
        // This house holds no root and is destroyed at once, so afterwards the global hooks answer
        // with null.
        last.Hook(nullptr);
    }
    EXPECT_EQ(GetGameShaderParams(), nullptr) << "no house, no game";
}

} // namespace
