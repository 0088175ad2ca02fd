// Three peers of a Steam game on the lobby's loopback hub, each with a Steam
// layer of its own and its copy of one player's car and driver: the launch,
// steering, an extra jump and the body states travel as packets through the
// delivery gate and the host's relay; another client's word on the ragdoll
// and packets of a wrong size go nowhere.
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <array>
#include <cstring>
#include <memory>

namespace
{
constexpr uint64_t kGateHost = 0x0110000100000011ull;
constexpr uint64_t kGateOwner = 0x0110000100000012ull;
constexpr uint64_t kGateOther = 0x0110000100000013ull;

// A peer whose packets address the entities of its own game's scene.
class DriverGatePeer : public NetTestPeer
{
public:
    DriverGatePeer(lobby::LoopbackLobbyHub& hub, uint64_t id) : NetTestPeer(hub, id) {}
    ~DriverGatePeer() override
    {
        game.scene.DeleteEntity(driver, true);
        game.scene.DeleteEntity(car, true);
    }
    krScene* GetGameScene() override { return &game.scene; }

    DriverTestGame game;
    krNewCar* car = nullptr;
    krAnimatedDriver* driver = nullptr;
};

// The active layer is the one of the peer that sends or pumps.
class GatePeers
{
public:
    GatePeers() : previous_(activeSteamLayer)
    {
        for (const uint64_t id : {kGateHost, kGateOwner, kGateOther})
            peers_.push_back(std::make_unique<DriverGatePeer>(hub_, id));
        for (auto& peer : peers_)
        {
            peer->host = kGateHost;
            peer->players = {kGateHost, kGateOwner, kGateOther};
        }
    }
    ~GatePeers() { activeSteamLayer = previous_; }
    GatePeers(const GatePeers&) = delete;
    GatePeers& operator=(const GatePeers&) = delete;

    DriverGatePeer& operator[](size_t index) { return *peers_[index]; }
    DriverGatePeer& Acting(size_t index)
    {
        activeSteamLayer = &peers_[index]->layer;
        return *peers_[index];
    }
    // The host first, so that what it relays reaches the clients in the same pass.
    void Pump()
    {
        for (auto& peer : peers_)
        {
            activeSteamLayer = &peer->layer;
            peer->layer.PumpP2PPackets();
        }
    }

private:
    lobby::LoopbackLobbyHub hub_;
    std::vector<std::unique_ptr<DriverGatePeer>> peers_;
    krSteamLayer* previous_;
};

std::vector<uint8_t> GatePacket(int32_t target, int32_t messageId, size_t payloadSize)
{
    std::vector<uint8_t> bytes(8 + payloadSize, 0);
    std::memcpy(bytes.data(), &target, 4);
    std::memcpy(bytes.data() + 4, &messageId, 4);
    return bytes;
}

TEST_F(AnimatedDriver, ThreePeersShareOneRagdollThroughTheDeliveryGate)
{
    Set(u"ForcedGameType", u"2");
    GatePeers peers;
    for (size_t i = 0; i < 3; ++i)
    {
        DriverGatePeer& peer = peers[i];
        peer.game.steam = true;
        peer.game.server = i == 0;
        peer.game.client = i != 0;
        peer.game.host = kGateHost;
        peer.car = krAddToScene(peer.game.scene, NewBareCar(peer.game));
        krCarInternals::Body(*peer.car).Create(&peer.game.owner.world);
        krCarInternals::Crew(*peer.car).occupantSteamIds[0] = kGateOwner;
        peer.car->MarkLocalPlayerCar(i == 1);
        peer.driver = krAddToScene(
            peer.game.scene,
            std::make_unique<krAnimatedDriver>(peer.game, krString(u"Characters\\Player01"), peer.car, 0));
    }
    DriverGatePeer& host = peers[0];
    DriverGatePeer& owner = peers[1];
    DriverGatePeer& other = peers[2];
    const int32_t target = owner.driver->GetEntityId();
    ASSERT_EQ(host.driver->GetEntityId(), target);
    ASSERT_EQ(other.driver->GetEntityId(), target);

    // Another client cannot throw the owner's driver out: the host refuses it.
    krMatrix34 placement = krMatrix34::Identity;
    placement.m[1][3] = 40.0f;
    peers.Acting(2);
    BroadcastP2PPacket(target, krLaunchMessage::ClassId, EncodeLaunch(placement));
    peers.Pump();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(peers[i].driver->launched) << i;

    // The owner's launch reaches the host, which ejects and passes it on.
    peers.Acting(1).driver->Launch(placement);
    peers.Pump();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(peers[i].driver->launched) << i;

    // Steering from the owner's keys; another client's is dropped by the host.
    CharacterKey(0, 0).value = 1.0f;
    peers.Acting(1).driver->OnHumanInput(krHumanInputData{});
    peers.Pump();
    peers.Acting(2);
    BroadcastP2PPacket(target, krSteerMessage::ClassId, EncodeSteer({-1.0f, 0.0f, 0.0f, 0.0f}));
    peers.Pump();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(peers[i].driver->steerInput.x, 1.0f) << i;

    // One extra jump, taken once by each copy.
    const int32_t jumps = owner.driver->definition.extraLaunchCount;
    owner.driver->totalFlightTime = 0.2f;
    CarKey(u"CarJumpKey", 0).pressed = true;
    peers.Acting(1).driver->OnHumanInput(krHumanInputData{});
    CarKey(u"CarJumpKey", 0).pressed = false;
    peers.Pump();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(peers[i].driver->definition.extraLaunchCount, jumps - 1) << i;

    // The owner simulates the ragdoll; its states reach the others.
    owner.driver->definition.bones[0].body->SetPosition({7.0f, 8.0f, 9.0f, 0.0f});
    peers.Acting(1).driver->OnPostUpdate(krStepData{0.2f, 5.0f, 1});
    peers.Pump();
    EXPECT_FLOAT_EQ(host.driver->definition.bones[0].body->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(other.driver->definition.bones[0].body->GetPosition().x, 7.0f);

    // Each message one byte short or long is dropped before any handler.
    const int64_t dropped = host.layer.GetDroppedPackets();
    const std::pair<int32_t, size_t> wrongSizes[] = {{krLaunchMessage::ClassId, kLaunchWireSize - 1},
                                                     {krSyncMessage::ClassId, kSyncWireSize + 1},
                                                     {krSteerMessage::ClassId, kSteerWireSize - 1},
                                                     {krExtraJump::ClassId, kExtraJumpWireSize + 1}};
    for (const auto& [messageId, size] : wrongSizes)
    {
        owner.platform->SendP2PPacket(kGateHost, GatePacket(target, messageId, size),
                                      lobby::SendType::Reliable);
        peers.Pump();
    }
    EXPECT_EQ(host.layer.GetDroppedPackets(), dropped + 4);
    EXPECT_EQ(host.driver->definition.extraLaunchCount, jumps - 1);
}
} // namespace
