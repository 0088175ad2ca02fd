// The launch of a client's driver in a lobby race over the lobby service, as
// the multiplayer race's lobby case runs it: three instances' Steam layers on
// the LAN backend, over real sockets to a service in this process, members of
// one lobby, each with its copy of one player's car and driver. The owner's
// launch goes to the host, which ejects its copy and relays it to the other
// client; another client's launch of that driver goes nowhere.
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamSession.h"
#include "platform/lobby/LanLobbyPlatform.h"
#include "platform/lobby/LobbyServerAddress.h"
#include "platform/lobbyservice/LobbyServer.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krLobbySettle.h"
#include "tests/support/krSceneTestEntity.h"

#include <algorithm>
#include <array>
#include <memory>

namespace
{
// An instance of the race: its platform on the service, its layer and game.
class LanLaunchPeer : public krSteamSession
{
public:
    LanLaunchPeer(lobby::LobbyServer& service, const std::string& address)
    {
        auto owned = std::make_unique<lobby::LanLobbyPlatform>(address, net::SystemSockets());
        owned->SetStartStep([&service] { service.Pump(); });
        platform = owned.get();
        layer.SetSession(this);
        started = layer.Start(std::move(owned), nullptr);
    }
    ~LanLaunchPeer() override
    {
        if (driver) game.scene.DeleteEntity(driver, true);
        if (car) game.scene.DeleteEntity(car, true);
    }
    uint64_t GetLocalSteamId() const override { return platform->GetSteamID(); }
    uint64_t GetHostSteamId() const override { return game.host; }
    size_t GetPlayerCount() const override { return players.size(); }
    uint64_t GetPlayerSteamId(size_t index) const override { return players[index]; }
    krMessageReceiver* GetSessionRoot() override { return nullptr; }
    krScene* GetGameScene() override { return &game.scene; }

    lobby::LanLobbyPlatform* platform = nullptr;
    krSteamLayer layer;
    bool started = false;
    std::vector<uint64_t> players;
    DriverTestGame game;
    krNewCar* car = nullptr;
    krAnimatedDriver* driver = nullptr;
};

class LanLaunchRace
{
public:
    LanLaunchRace() : previous_(activeSteamLayer)
    {
        service_.Listen({net::kLoopbackIp, 0});
        const std::string address = lobby::FormatLobbyServerAddress(service_.ListenAddress());
        for (size_t i = 0; i < peers.size(); ++i)
            peers[i] = std::make_unique<LanLaunchPeer>(service_, address);
    }
    // In the order they were made, as the car rig's worlds expect.
    ~LanLaunchRace()
    {
        for (auto& peer : peers)
            peer.reset();
        activeSteamLayer = previous_;
    }
    LanLaunchRace(const LanLaunchRace&) = delete;
    LanLaunchRace& operator=(const LanLaunchRace&) = delete;

    bool Started() const
    {
        return std::ranges::all_of(peers, [](const auto& peer) { return peer->started; });
    }
    // The host's lobby with both clients in it, so that the service relays
    // their packets; every instance knows the host and the players.
    bool MeetInLobby()
    {
        lobby::LobbyPlatform& host = *peers[0]->platform;
        uint64_t made = 0;
        host.RegisterCallback(lobby::kLobbyCreated, [&](const lobby::Event& event) { made = event.lobby; });
        host.CreateLobby(2, int32_t(peers.size()));
        Settle();
        host.RunCallbacks();
        if (made == 0) return false;
        for (size_t i = 1; i < peers.size(); ++i)
            peers[i]->platform->JoinLobby(made);
        Settle();
        for (auto& peer : peers)
        {
            peer->platform->RunCallbacks();
            peer->game.host = peers[0]->platform->GetSteamID();
            for (auto& other : peers)
                peer->players.push_back(other->platform->GetSteamID());
        }
        return true;
    }
    LanLaunchPeer& Acting(size_t index)
    {
        activeSteamLayer = &peers[index]->layer;
        return *peers[index];
    }
    // Every byte through the service, then each instance's packet pass, the
    // host first so that what it relays goes out in the same round.
    void Pump()
    {
        for (int round = 0; round < 3; ++round)
        {
            Settle();
            for (auto& peer : peers)
            {
                activeSteamLayer = &peer->layer;
                peer->layer.PumpP2PPackets();
            }
        }
    }

    std::array<std::unique_ptr<LanLaunchPeer>, 3> peers;

private:
    void Settle()
    {
        const auto pollPeers = [this]
        {
            for (auto& peer : peers)
                peer->platform->Poll();
        };
        EXPECT_TRUE(SettleLobbyService(service_, pollPeers)) << "the traffic never stopped";
    }

    lobby::LobbyServer service_;
    krSteamLayer* previous_;
};

TEST_F(AnimatedDriver, AClientsLaunchReachesTheHostAndTheOtherClientThroughTheLobbyService)
{
    LanLaunchRace race;
    ASSERT_TRUE(race.Started());
    ASSERT_TRUE(race.MeetInLobby());
    const uint64_t owner = race.peers[1]->platform->GetSteamID();
    for (size_t i = 0; i < 3; ++i)
    {
        LanLaunchPeer& peer = *race.peers[i];
        peer.game.steam = true;
        peer.game.server = i == 0;
        peer.game.client = i != 0;
        peer.car = krAddToScene(peer.game.scene, NewBareCar(peer.game));
        krCarInternals::Body(*peer.car).Create(&peer.game.owner.world);
        krCarInternals::Crew(*peer.car).occupantSteamIds[0] = owner;
        peer.car->MarkLocalPlayerCar(i == 1);
        peer.driver = krAddToScene(
            peer.game.scene,
            std::make_unique<krAnimatedDriver>(peer.game, krString(u"Characters\\Player01"), peer.car, 0));
    }
    const int32_t target = race.peers[1]->driver->GetEntityId();
    krMatrix34 placement = krMatrix34::Identity;
    placement.m[1][3] = 40.0f;

    // The other client speaks for a driver that is not its own: refused by the host.
    race.Acting(2);
    BroadcastP2PPacket(target, krLaunchMessage::ClassId, EncodeLaunch(placement));
    race.Pump();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(race.peers[i]->driver->launched) << i;

    // The owner's launch: sent, not taken at once outside the stunt game; the
    // host ejects and relays; every copy flies from the same height.
    race.Acting(1).driver->Launch(placement);
    EXPECT_FALSE(race.peers[1]->driver->launched);
    race.Pump();
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(race.peers[i]->driver->launched) << i;
        EXPECT_NEAR(race.peers[i]->driver->definition.bones[0].body->GetPosition().y,
                    race.peers[0]->driver->definition.bones[0].body->GetPosition().y, 1e-3f)
            << i;
    }
}
} // namespace
