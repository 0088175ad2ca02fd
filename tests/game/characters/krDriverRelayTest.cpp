// Three peers of a Steam game, each with its own copy of one player's car and
// driver, joined by a relay that carries a client's broadcasts to the host
// and the host's to every client: steering, extra jumps and body states reach
// every copy through the host, and only from the car's owner.
#include "engine/net/krSteamLayer.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <array>
#include <memory>

namespace
{
constexpr uint64_t kRelayHost = 0x1000000000000001ull;
constexpr uint64_t kRelayOwner = 0x1000000000000002ull;
constexpr uint64_t kRelayOther = 0x1000000000000003ull;

struct RelayPeer
{
    uint64_t id = 0;
    std::unique_ptr<DriverTestGame> game = std::make_unique<DriverTestGame>();
    krNewCar* car = nullptr;
    krAnimatedDriver* driver = nullptr;
};

// Every car and driver goes while every peer's world is still there.
struct RelayPeers
{
    ~RelayPeers()
    {
        for (RelayPeer& peer : peers)
        {
            peer.game->scene.DeleteEntity(peer.driver, true);
            peer.game->scene.DeleteEntity(peer.car, true);
        }
    }
    std::array<RelayPeer, 3> peers;
};

class RelayLayer : public krSteamLayer
{
public:
    RelayLayer() : previous_(activeSteamLayer) { activeSteamLayer = this; }
    ~RelayLayer() override { activeSteamLayer = previous_; }

    // A client's packet to one peer (its host) arrives as its broadcast does.
    void SendP2PPacket(int32_t, int32_t messageId, std::span<const uint8_t> payload,
                       uint64_t steamId) override
    {
        for (RelayPeer* peer : peers)
            if (peer->id == steamId && peer != sending) Deliver(*peer, messageId, payload);
    }
    void BroadcastP2PPacket(int32_t, int32_t messageId, std::span<const uint8_t> payload) override
    {
        RelayPeer* from = sending;
        for (RelayPeer* peer : peers)
        {
            const bool toHost = peer->id == kRelayHost;
            if (peer == from || (from->id != kRelayHost && !toHost)) continue;
            Deliver(*peer, messageId, payload);
        }
    }
    void Deliver(RelayPeer& peer, int32_t messageId, std::span<const uint8_t> payload)
    {
        RelayPeer* from = sending;
        std::vector<krVertex> record(payload.size() / sizeof(krVertex) + 1);
        std::memcpy(record.data(), payload.data(), payload.size());
        sending = &peer;
        peer.driver->HandleMessage(messageId, record.data(), int32_t(payload.size()),
                                   int32_t(uint32_t(from->id)), int32_t(uint32_t(from->id >> 32)));
        sending = from;
    }
    void BroadcastP2PPacketUnreliable(int32_t, int32_t, std::span<const uint8_t>) override {}
    uint64_t GetLocalSteamID() const override { return sending ? sending->id : 0; }
    void RunCallbacks() override {}

    std::vector<RelayPeer*> peers;
    RelayPeer* sending = nullptr;

private:
    krSteamLayer* previous_;
};

TEST_F(AnimatedDriver, ThreePeersShareOneRagdollThroughTheHost)
{
    Set(u"ForcedGameType", u"2");
    RelayLayer relay;
    RelayPeers all;
    std::array<RelayPeer, 3>& peers = all.peers;
    const uint64_t ids[] = {kRelayHost, kRelayOwner, kRelayOther};
    for (size_t i = 0; i < peers.size(); ++i)
    {
        RelayPeer& peer = peers[i];
        peer.id = ids[i];
        peer.game->steam = true;
        peer.game->server = peer.id == kRelayHost;
        peer.game->client = peer.id != kRelayHost;
        peer.game->host = kRelayHost;
        peer.car = krAddToScene(peer.game->scene, NewBareCar(*peer.game));
        krCarInternals::Body(*peer.car).Create(&peer.game->owner.world);
        krCarInternals::Crew(*peer.car).occupantSteamIds[0] = kRelayOwner;
        peer.car->MarkLocalPlayerCar(peer.id == kRelayOwner);
        peer.driver = krAddToScene(
            peer.game->scene,
            std::make_unique<krAnimatedDriver>(*peer.game, krString(u"Characters\\Player01"), peer.car, 0));
        relay.peers.push_back(&peer);
    }
    RelayPeer& host = peers[0];
    RelayPeer& owner = peers[1];
    RelayPeer& other = peers[2];

    // The owner's launch: a client sends it to the host, which ejects and
    // passes it on; in the stunt game the client ejects at once too.
    relay.sending = &owner;
    owner.driver->Launch(krMatrix34::Identity);
    for (const RelayPeer& peer : peers)
        ASSERT_TRUE(peer.driver->launched) << peer.id;

    // Steering from the owner's keys reaches every copy.
    CharacterKey(0, 0).value = 1.0f;
    owner.driver->OnHumanInput(krHumanInputData{});
    for (const RelayPeer& peer : peers)
        EXPECT_EQ(peer.driver->steerInput.x, 1.0f) << peer.id;
    // Another client's word on the owner's ragdoll goes nowhere.
    relay.sending = &other;
    krVertex stray{-1.0f, 0.0f, 0.0f, 0.0f};
    relay.BroadcastP2PPacket(other.driver->GetEntityId(), krSteerMessage::ClassId, EncodeSteer(stray));
    EXPECT_EQ(host.driver->steerInput.x, 1.0f);
    EXPECT_EQ(other.driver->steerInput.x, 1.0f);

    // One extra jump, taken once by each copy.
    relay.sending = &owner;
    const int32_t jumps = owner.driver->definition.extraLaunchCount;
    owner.driver->totalFlightTime = 0.2f;
    CarKey(u"CarJumpKey", 0).pressed = true;
    owner.driver->OnHumanInput(krHumanInputData{});
    for (const RelayPeer& peer : peers)
        EXPECT_EQ(peer.driver->definition.extraLaunchCount, jumps - 1) << peer.id;

    // The owner simulates the ragdoll: its states reach the others through the
    // host, and its own bodies keep theirs.
    owner.driver->definition.bones[0].body->SetPosition({7.0f, 8.0f, 9.0f, 0.0f});
    owner.driver->OnPostUpdate(krStepData{0.2f, 5.0f, 1});
    EXPECT_FLOAT_EQ(host.driver->definition.bones[0].body->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(other.driver->definition.bones[0].body->GetPosition().x, 7.0f);
    relay.sending = &other;
    other.driver->OnPostUpdate(krStepData{0.2f, 5.0f, 1});
    EXPECT_FLOAT_EQ(host.driver->definition.bones[0].body->GetPosition().x, 7.0f) << "only the owner speaks";
}
} // namespace
