// A host and two clients, each a game root behind its own Steam layer on one
// loopback hub: script events sent with Steam_Send, the load progress
// exchange, and a lobby that starts a game whose level all three load, through
// the real sends, gate and handlers.
#include "engine/app/lua/krLuaSteamScripts.h"
#include "engine/net/krSteamScriptFunctions.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "game/modes/krModeTriggerClasses.h"
#include "game/root/context/krLoadScreen.h"
#include "game/root/start/krGameStartCommands.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr std::array<uint64_t, 3> kSessionPeers = {0x0110000180000001ull, 76561198265685624ull,
                                                   0x0110000100000003ull};

// The rigs swap the program-wide script host and Steam layer; a peer is
// made current before anything runs on it.
class SessionPeers
{
public:
    SessionPeers()
    {
        for (size_t i = 0; i < kSessionPeers.size(); ++i)
        {
            rigs_[i] = std::make_unique<RootRig>();
            RootRig& rig = *rigs_[i];
            rig.Steam(kSessionPeers[0], kSessionPeers[i]);
            for (const uint64_t id : kSessionPeers)
                rig.AddPlayer(id, 0.0f);
            layers_[i] = std::make_unique<krSteamLayer>();
            layers_[i]->SetSession(rig.root);
            scripts_[i] = std::make_unique<krLuaSteamScripts>(rig.host);
            layers_[i]->Start(std::make_unique<lobby::LoopbackLobbyPlatform>(hub_, kSessionPeers[i]),
                              scripts_[i].get());
            RegisterSteamScriptFunctions(rig.host.GetState(), nullptr, layers_[i].get());
            rig.host.RunUtf8(0, "go = 0 SteamEvents = { Go = function(n) go = go + n end }");
        }
    }
    ~SessionPeers()
    {
        // Each rig puts back what the one before it set.
        for (size_t i = kSessionPeers.size(); i-- > 0;)
        {
            layers_[i].reset();
            rigs_[i].reset();
        }
    }
    SessionPeers(const SessionPeers&) = delete;
    SessionPeers& operator=(const SessionPeers&) = delete;

    RootRig& Use(size_t peer)
    {
        scriptHost = &rigs_[peer]->host;
        activeSteamLayer = layers_[peer].get();
        return *rigs_[peer];
    }
    void PumpAll()
    {
        for (size_t i = 0; i < kSessionPeers.size(); ++i)
        {
            Use(i);
            layers_[i]->PumpP2PPackets();
        }
    }
    void RunCallbacksAll()
    {
        for (size_t i = 0; i < kSessionPeers.size(); ++i)
        {
            Use(i);
            layers_[i]->RunCallbacks();
        }
    }
    std::array<int, 3> Goes()
    {
        std::array<int, 3> goes{};
        for (size_t i = 0; i < kSessionPeers.size(); ++i)
        {
            lua_State* state = rigs_[i]->host.GetState();
            lua_getglobal(state, "go");
            goes[i] = int(lua_tointeger(state, -1));
            lua_pop(state, 1);
        }
        return goes;
    }

private:
    lobby::LoopbackLobbyHub hub_;
    std::array<std::unique_ptr<RootRig>, 3> rigs_;
    std::array<std::unique_ptr<krLuaSteamScripts>, 3> scripts_;
    std::array<std::unique_ptr<krSteamLayer>, 3> layers_;
};
} // namespace

TEST(SteamSession, EventsFromTheHostRunEverywhereAndAClientReachesOnlyTheHost)
{
    SessionPeers peers;
    peers.Use(0).host.RunUtf8(0, "Steam_Send(1, 'Go(1)')");
    peers.PumpAll();
    EXPECT_EQ(peers.Goes(), (std::array<int, 3>{1, 1, 1}));
    // A client's event for the roots' address is refused by the host's gate.
    peers.Use(1).host.RunUtf8(0, "Steam_Send(1, 'Go(1)')");
    peers.PumpAll();
    EXPECT_EQ(peers.Goes(), (std::array<int, 3>{1, 1, 1}));
    // To the host's address it runs on the host alone.
    peers.Use(2).host.RunUtf8(0, "Steam_Send(0, 'Go(10)')");
    peers.PumpAll();
    EXPECT_EQ(peers.Goes(), (std::array<int, 3>{11, 1, 1}));
    // Code is never run, only declared events.
    peers.Use(0).host.RunUtf8(0, "Steam_Send(0, 'go = 100')");
    peers.PumpAll();
    EXPECT_EQ(peers.Goes(), (std::array<int, 3>{11, 1, 1}));
}

TEST(SteamSession, ClientsFinishLoadingOnlyOnTheHostsFinal255)
{
    SessionPeers peers;
    const std::array<uint8_t, 1> done = {255};
    // Every peer reports itself loaded; the host's own report reaches only
    // its own root.
    for (size_t i = 0; i < kSessionPeers.size(); ++i)
    {
        RootRig& rig = peers.Use(i);
        if (i == 0)
            SendP2PPacket(rig.root->localPlayerId, kHostTarget, krProgressMessage::ClassId, done);
        else
            BroadcastP2PPacket(kHostTarget, krProgressMessage::ClassId, done);
    }
    peers.PumpAll();
    EXPECT_EQ(peers.Use(0).root->loadProgress, 1.0f);
    for (size_t i : {1u, 2u})
        EXPECT_EQ(peers.Use(i).root->loadProgress, 0.0f);

    // The host's periodic mean: 249, which keeps the clients below 1.0 and
    // leaves the host's own completion as it is.
    peers.Use(0).root->Update(0.3f);
    peers.PumpAll();
    EXPECT_EQ(peers.Use(0).root->loadProgress, 1.0f);
    for (size_t i : {1u, 2u})
        EXPECT_FLOAT_EQ(peers.Use(i).root->loadProgress, 249.0f / 255.0f);
    // Every capture hears every peer: the two clients, not the host.
    EXPECT_EQ(peers.Use(0).console.Count(u"Setting local progress to 0.98"), 2);

    // The host's loading screen finishes: 255 to every root, once more to
    // itself, and its timer parked so late reports change nothing.
    RootRig& host = peers.Use(0);
    BroadcastP2PPacket(kRootTarget, krProgressMessage::ClassId, done);
    SendP2PPacket(host.root->localPlayerId, kRootTarget, krProgressMessage::ClassId, done);
    host.root->progressTimer = krGameRoot::kParkedProgressTimer;
    peers.PumpAll();
    for (size_t i = 0; i < kSessionPeers.size(); ++i)
        EXPECT_EQ(peers.Use(i).root->loadProgress, 1.0f) << i;
    const std::array<uint8_t, 1> late = {0};
    peers.Use(1);
    BroadcastP2PPacket(kHostTarget, krProgressMessage::ClassId, late);
    peers.PumpAll();
    EXPECT_EQ(peers.Use(0).root->playerSetups[1].loadProgress, 1.0f);
}

namespace
{
// A level of one gate, whose finish line leads back to it.
std::vector<uint8_t> SessionOneGateLevel()
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t root = 0, gate = 0, finish = 0;
    auto* start = mission::AddNode<krStartTrigger>(*scene, root);
    start->map = krString(u"Maps\\World.KRW");
    auto* checkpoint = mission::AddNode<krCheckpoint>(*scene, gate);
    checkpoint->size = 40.0f;
    auto* line = mission::AddNode<krFinish>(*scene, finish);
    start->links = {gate};
    checkpoint->links = {finish};
    line->lapLinks = {gate};
    return mission::SaveMission(*scene, {root});
}

// Every member starts the game the lobby names, with the members in the
// lobby's order, the host first.
constexpr const char* kSessionLobbyScript = R"(
function Steam_UpdateLobby_UserEnter() end
function steam_onupdatelobby() end
function steam_onupdatelobbymember() end
function steam_onenterlobby(l) lobby = l end
function steam_oncreatelobby(l) lobby = l steam_addlobbydata(l, 'Track', 'Race01') end
function steam_onlobbylist(n) if n > 0 and not lobby then steam_joinlobby(steam_getlobby(0)) end end
function steam_onlobbystart(l, server)
    local players = {}
    for i = 0, steam_getlobbyplayercount(l) - 1 do
        local id = steam_getlobbyplayer(l, i)
        table.insert(players, {ID = id, Name = steam_getusername(id)})
    end
    StartMPGame{Server = server, GameType = 1, PlayerCount = #players, Players = players,
                Track = steam_getlobbydata(l, 'Track')}
end
)";
} // namespace

TEST(SteamSession, ALobbyStartsTheGameAndEveryPeerLoadsItsLevel)
{
    GameFiles files;
    RegisterModeTriggerClasses();
    files.Put(kRaceMission, mission::AsText(SessionOneGateLevel()));
    SessionPeers peers;
    krVariables.Set(krString(u"TESTBUILD"), krString(u"1"));
    for (size_t i = 0; i < kSessionPeers.size(); ++i)
    {
        RootRig& rig = peers.Use(i);
        RegisterGameStartCommands(rig.host, rig.house);
        rig.StartLayer(true);
        rig.host.RunUtf8(0, kSessionLobbyScript);
    }
    peers.Use(0).host.RunUtf8(0, "steam_createlobby(2, 4)");
    peers.RunCallbacksAll();
    for (size_t i : {1u, 2u})
        peers.Use(i).host.RunUtf8(0, "steam_requestlobbylist()");
    peers.RunCallbacksAll();
    peers.RunCallbacksAll();
    peers.Use(0).host.RunUtf8(0, "steam_lobbystartgame(lobby, steam_getsteamid())");
    peers.RunCallbacksAll();

    std::array<krLoadScreen*, 3> screens{};
    for (size_t i = 0; i < kSessionPeers.size(); ++i)
    {
        RootRig& rig = peers.Use(i);
        screens[i] = dynamic_cast<krLoadScreen*>(rig.engine.GetCurrentMLP());
        ASSERT_NE(screens[i], nullptr) << "peer " << i << " started no load";
        EXPECT_EQ(rig.root->hostId, kSessionPeers[0]);
        ASSERT_EQ(rig.root->playerSetups.size(), 3u);
        for (size_t j = 0; j < kSessionPeers.size(); ++j)
            EXPECT_EQ(rig.root->playerSetups[j].playerId, kSessionPeers[j]);
    }
    // Frames of a quarter second on every peer in turn, until every load
    // screen has handed over to its game layer.
    for (int frame = 0; frame < 200; ++frame)
    {
        bool loading = false;
        for (size_t i = 0; i < kSessionPeers.size(); ++i)
        {
            RootRig& rig = peers.Use(i);
            if (rig.engine.GetCurrentMLP() != screens[i]) continue;
            loading = true;
            screens[i]->Update(0.25f);
        }
        peers.PumpAll();
        if (!loading) break;
    }
    for (size_t i = 0; i < kSessionPeers.size(); ++i)
    {
        RootRig& rig = peers.Use(i);
        EXPECT_NE(rig.engine.GetCurrentMLP(), screens[i]) << "peer " << i << " is still loading";
        EXPECT_EQ(rig.root->loadProgress, 1.0f) << i;
        EXPECT_EQ(rig.console.Count(u"players not loaded"), 0) << i;
        EXPECT_NE(rig.root->GetScene()->FindEntityOfClass(krCheckpoint::ClassId), nullptr) << i;
    }
    for (const krPlayerSetup& setup : peers.Use(0).root->playerSetups)
        EXPECT_EQ(setup.loadProgress, 1.0f);
}
