// Direct games over real sockets on 127.0.0.1: a server root and two client
// roots, one that searches and one that connects, from discovery to loaded
// games, a mission entity's messages both ways, and the server's end.
#include "game/root/context/krDirectGame.h"
#include "engine/net/krDirectSession.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krPeerDelivery.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/support/krWaitUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
KR_MESSAGE_CLASS(DirectGameNote, uint8_t)

// A mission entity that every end has under the same id.
class DirectGameEntity : public krMessageReceiver
{
    KR_CLASS(DirectGameEntity, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DirectGameEntity>& messages)
    {
        messages.Handle<DirectGameNote, &DirectGameEntity::OnNote>();
    }
    void OnNote(void* data, int32_t, int32_t connection1, int32_t)
    {
        heard.push_back({*static_cast<uint8_t*>(data), connection1});
    }
    std::vector<std::pair<uint8_t, int32_t>> heard;
};

constexpr int32_t kDirectEntityId = 0x10000;
constexpr float kDirectFrame = 1.0f / 60.0f;

struct DirectGameRig
{
    DirectGameRig()
    {
        const krDeliveryRule rule{DirectGameNote::ClassId, 1, 1,
                                  krDeliveryClientToHost | krDeliveryHostToClient, true};
        DeclareDeliveryRules({&rule, 1});
        net::Sockets& sockets = net::SystemSockets();
        searching =
            std::make_unique<RootRig>(nullptr, CreateSearchingNetClient(sockets, {net::kLoopbackIp, 0}));
        const uint16_t discoveryPort = sockets.LocalAddress(Client(*searching).GetDatagramSocket()).port;
        server = std::make_unique<RootRig>(
            CreateNetServer(sockets, {net::kLoopbackIp, 0}, {net::kLoopbackIp, discoveryPort}, nullptr));
        krPlayerSetup& local = server->AddPlayer(0, 1.0f);
        local.name = krString(u"Host");
        server->root->AddRemoteRecords(2);
        joining = std::make_unique<RootRig>(
            nullptr, CreateNetClient(sockets, server->root->udpServer->GetListenAddress()));
        for (RootRig* rig : Roots())
        {
            auto entityOwned = std::make_unique<DirectGameEntity>();
            auto* entity = entityOwned.get();
            rig->root->GetScene()->AddEntityWithId(std::move(entityOwned), kDirectEntityId);
            entities.push_back(entity);
        }
    }
    std::vector<RootRig*> Roots() { return {server.get(), searching.get(), joining.get()}; }
    static krNetClientConnection& Client(RootRig& rig) { return *rig.root->udpClient; }
    // Frames of every end until the condition holds. Loopback traffic can
    // wait for the kernel on a loaded machine: each round lets a millisecond
    // pass, and only the hang guard ends the wait.
    bool RunUntil(const std::function<bool()>& done, float dt = kDirectFrame)
    {
        return WaitUntil(
            [&]
            {
                if (done()) return true;
                for (RootRig* rig : Roots())
                {
                    rig->root->PollNetwork(dt, true);
                    rig->root->Update(dt);
                }
                return false;
            });
    }
    std::unique_ptr<RootRig> searching;
    std::unique_ptr<RootRig> server;
    std::unique_ptr<RootRig> joining;
    std::vector<DirectGameEntity*> entities;
};

bool BoundRecords(const krGameRoot& root)
{
    return std::ranges::count_if(root.playerSetups, [](const krPlayerSetup& setup)
                                 { return setup.connected && setup.playerId >= krScene::kFirstLocalId; }) ==
           2;
}

TEST(DirectGame, TwoClientsJoinLoadAndHearTheMissionUntilTheServerGoes)
{
    DirectGameRig rig;
    krGameRoot& server = *rig.server->root;
    // The searching client finds the server by its broadcast and joins it;
    // admission binds a record to each client, the confirmation opens the UDP paths.
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            const auto& connections = server.udpServer->GetConnections();
            return connections.size() == 2 && connections[0]->IsAssociated() &&
                   connections[1]->IsAssociated();
        }));
    EXPECT_TRUE(BoundRecords(server));
    EXPECT_EQ(server.OwnPlayerId(), 0u);
    for (RootRig* client : {rig.searching.get(), rig.joining.get()})
    {
        const int32_t id = DirectGameRig::Client(*client).connectionId;
        EXPECT_GE(uint32_t(id), krScene::kFirstLocalId);
        EXPECT_EQ(server.udpServer->FindConnection(id, 0).pair[0], id);
        // A client's players are its connection; the server's have no id.
        EXPECT_EQ(client->root->OwnPlayerId(), uint64_t(uint32_t(id)));
        // The server's records in the server's order, each with its index.
        ASSERT_EQ(client->root->playerSetups.size(), 3u);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(client->root->playerSetups[size_t(i)].slotIndex, i);
    }
    // The console and the menu watcher are the process's: the last rig's hears every end.
    EXPECT_EQ(rig.joining->console.Count(u"Opening UDP connection"), 2);
    EXPECT_GE(rig.joining->console.Count(u"Receiving broadcast message"), 1);
    EXPECT_GE(rig.joining->console.Count(u"Sending broadcast"), 1);
    EXPECT_EQ(rig.joining->root->playerSetups[0].name.ToUtf8(), "Host");
    EXPECT_EQ(rig.joining->console.Count(u"Admitted connection"), 2);

    // Loaded clients ping; each reports its load, and the server's completion finishes every root.
    for (RootRig* client : {rig.searching.get(), rig.joining.get()})
        client->StartLayer(true);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.joining->console.Count(u"Ping = ") > 0; }, 0.25f));
    const uint8_t done[1] = {255};
    for (RootRig* client : {rig.searching.get(), rig.joining.get()})
        client->root->clientScene->Send(kHostTarget, krProgressMessage::ClassId, done);
    ASSERT_TRUE(rig.RunUntil([&] { return server.loadProgress == 1.0f; }));
    server.serverScene->BroadcastReliable(kRootTarget, krProgressMessage::ClassId, done);
    ASSERT_TRUE(rig.RunUntil(
        [&]
        { return rig.searching->root->loadProgress == 1.0f && rig.joining->root->loadProgress == 1.0f; }));

    // The mission entity's message reaches the entity of the same id on every end.
    const uint8_t note[1] = {7};
    server.serverScene->BroadcastReliable(kDirectEntityId, DirectGameNote::ClassId, note);
    const uint8_t answer[1] = {9};
    rig.joining->root->clientScene->Send(kDirectEntityId, DirectGameNote::ClassId, answer);
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            return rig.entities[0]->heard.size() == 1 && rig.entities[1]->heard.size() == 1 &&
                   rig.entities[2]->heard.size() == 1;
        }));
    EXPECT_EQ(rig.entities[0]->heard[0],
              (std::pair<uint8_t, int32_t>{9, DirectGameRig::Client(*rig.joining).connectionId}));
    EXPECT_EQ(rig.entities[1]->heard[0], (std::pair<uint8_t, int32_t>{7, 0}));
    EXPECT_EQ(rig.entities[2]->heard[0], (std::pair<uint8_t, int32_t>{7, 0}));

    // The server goes: 25 s of the 30 are gone at the close, the rest end both sessions.
    server.udpServer->DisconnectAll();
    ASSERT_TRUE(rig.RunUntil([&] { return !DirectGameRig::Client(*rig.joining).IsOpen(); }, 1.0f));
    EXPECT_FALSE(DirectGameRig::Client(*rig.searching).IsOpen());
    EXPECT_EQ(rig.joining->calls.calls, std::vector<std::string>(2, "OpenMenu Server_Disconnected.krMenu"));
}

// Frames of the roots until the condition holds, as DirectGameRig::RunUntil.
bool RunRootsUntil(const std::vector<RootRig*>& roots, const std::function<bool()>& done, float dt)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) return false;
        for (RootRig* rig : roots)
        {
            rig->root->PollNetwork(dt, true);
            rig->root->Update(dt);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A connection that never says who it is holds no place: the two clients
// behind it are admitted, and it is closed once its time is up. A third
// client finds the server full: its root is told once that its server is
// gone and hands the game's end to the script.
TEST(DirectGame, ASilentConnectionHoldsNoPlaceAndARefusedClientLeavesByTheScript)
{
    net::Sockets& sockets = net::SystemSockets();
    RootRig server(CreateNetServer(sockets, {net::kLoopbackIp, 0}, {net::kLoopbackIp, 9}, nullptr));
    server.AddPlayer(0, 1.0f);
    server.root->AddRemoteRecords(2);
    krNetConnectionManager& manager = *server.root->udpServer;
    const net::Address at = manager.GetListenAddress();
    const net::Handle silent = sockets.Connect(at);
    ASSERT_NE(silent, net::kInvalidHandle);
    ASSERT_TRUE(RunRootsUntil(
        {&server}, [&] { return manager.WaitingLoginCount() == 1; }, 0.0f));

    RootRig first(nullptr, CreateNetClient(sockets, at));
    RootRig second(nullptr, CreateNetClient(sockets, at));
    ASSERT_TRUE(RunRootsUntil(
        {&server, &first, &second}, [&] { return BoundRecords(*server.root); }, kDirectFrame));
    EXPECT_EQ(manager.WaitingLoginCount(), 1u) << "still within its five seconds";

    RootRig third(nullptr, CreateNetClient(sockets, at));
    // The last rig's host is the program's script host.
    third.host.RunUtf8(0, "gone = 0 function OnServerDisconnected() gone = gone + 1 end");
    ASSERT_TRUE(RunRootsUntil(
        {&server, &first, &second, &third}, [&] { return !DirectGameRig::Client(third).IsOpen(); }, 0.25f));
    EXPECT_EQ(manager.WaitingLoginCount(), 0u) << "its five seconds are over";
    EXPECT_EQ(manager.GetConnections().size(), 2u);
    EXPECT_EQ(server.console.Count(u"Admitted connection"), 2);
    EXPECT_EQ(third.console.Count(u"Received disconnect from game server"), 1);
    third.host.RunUtf8(0, "answer = gone == 1");
    EXPECT_TRUE(third.Ask("(function() return answer end)"));
    EXPECT_TRUE(DirectGameRig::Client(first).IsOpen());
    EXPECT_TRUE(DirectGameRig::Client(second).IsOpen());
    sockets.Close(silent);
}

TEST(DirectGame, TheSettingsMakeTheServerOrTheClientAndAnUnboundPortGivesOneLine)
{
    RootRig saved; // restores the variables
    ConsoleCapture console;
    net::Sockets& sockets = net::SystemSockets();
    EXPECT_FALSE(CreateDirectGame(sockets).server);
    krVariables.Set(krString(u"NetServer"), krString(u"127.0.0.1:0"));
    krVariables.Set(krString(u"NetPlayers"), krString(u"3"));
    krVariables.Set(krString(u"NetDiscovery"), krString(u"127.0.0.1:9"));
    krDirectGame game = CreateDirectGame(sockets);
    ASSERT_TRUE(game.server);
    EXPECT_EQ(game.players, 3);
    const net::Handle listener = sockets.Listen({net::kLoopbackIp, 0});
    const uint16_t taken = sockets.LocalAddress(listener).port;
    krVariables.Set(krString(u"NetServer"), krString::Format(u"127.0.0.1:%d", int32_t(taken)));
    // The port is taken: no server, one line.
    const size_t before = console.Lines().size();
    EXPECT_FALSE(CreateDirectGame(sockets).server);
    EXPECT_EQ(console.Lines().size(), before + 1);
    sockets.Close(listener);
    krVariables.Set(krString(u"NetServer"), krString(u""));
    krVariables.Set(krString(u"NetConnect"), krString(u"search"));
    EXPECT_TRUE(CreateDirectGame(sockets).client);
    krVariables.Set(krString(u"NetConnect"), krString(u"nowhere"));
    EXPECT_FALSE(CreateDirectGame(sockets).client);
}

TEST(DirectGame, RemoteRecordsFollowTheServersPlayersBeforeItsDrivers)
{
    for (const int32_t count : {2, 0, -1})
    {
        RootRig rig;
        rig.AddPlayer(0, 1.0f);
        for (int32_t i = 0; i < 2; ++i)
            rig.AddPlayer(0, 1.0f).ai = true;
        rig.root->AddRemoteRecords(count);
        const std::vector<krPlayerSetup>& records = rig.root->playerSetups;
        const size_t remote = size_t(std::max(count, 0));
        ASSERT_EQ(records.size(), 3 + remote) << count;
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(records[i].slotIndex, int32_t(i)) << count;
            EXPECT_EQ(records[i].ai, i > remote) << count << " " << i;
            EXPECT_EQ(records[i].connected, i == 0 || i > remote) << count << " " << i;
        }
    }
}
} // namespace
