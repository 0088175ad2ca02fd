// The ragdoll's messages between the peers: the bodies' states from the peer
// that simulates it, its player's steering and the extra jumps. The host
// relays what its clients send.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/net/krReplication.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"

#include <algorithm>

namespace
{
// Every body takes the same share of the jump, whatever the bone count.
constexpr float kExtraJumpShares = 6.0f;

std::span<const uint8_t> PayloadBytes(const void* payload, int32_t size)
{
    if (!payload || size <= 0) return {};
    return {static_cast<const uint8_t*>(payload), size_t(size)};
}

uint64_t PairSteamId(int32_t connection1, int32_t connection2)
{
    return uint64_t(uint32_t(connection1)) | uint64_t(uint32_t(connection2)) << 32;
}

} // namespace

bool krAnimatedDriver::Heard(const void* record, int32_t connection1, int32_t connection2) const
{
    const krSender sender = game.Replication().SenderOf(record, connection1, connection2);
    return sender.IsLocal() ||
           (sender.IsPeer() && (sender.Id() == 0 || FromTrustedPeer(sender.connection1, sender.connection2)));
}

bool krAnimatedDriver::FromTrustedPeer(int32_t connection1, int32_t connection2) const
{
    const uint64_t sender = PairSteamId(connection1, connection2);
    if (sender == 0) return false;
    if (game.GetHostSteamId() != 0 && game.GetHostSteamId() == sender) return true;
    // The car's owner drives it from seat 0; the seat's own player counts too.
    const krNewCar* car = Car();
    return car &&
           (sender == car->crew.occupantSteamIds[0] || sender == car->crew.occupantSteamIds[seatIndex]);
}

bool krAnimatedDriver::SimulatedHere() const
{
    const krNewCar* car = Car();
    if (!car) return false;
    if (car->crew.localPlayerCar) return true;
    const bool remotePlayer =
        car->crew.occupantSteamIds[0] != 0 || car->crew.occupantSteamIds[seatIndex] != 0;
    return !remotePlayer && (game.IsServer() || game.OwnsGame());
}

void krAnimatedDriver::SendInput(int32_t messageId, std::span<const uint8_t> payload)
{
    if (game.IsClient())
    {
        game.Replication().Send(GetEntityId(), messageId, payload, krAudience::Authority,
                                krReliability::Reliable, krOver::LobbyOnly);
        return;
    }
    // The record as the message class holds it: the wire bytes are its own.
    alignas(krVertex) uint8_t record[kSteerWireSize] = {};
    std::copy_n(payload.begin(), std::min(payload.size(), sizeof(record)), record);
    HandleMessage(messageId, record, int32_t(payload.size()), 0, 0);
}

void krAnimatedDriver::OnSyncMessage(const krSyncRecords& records, int32_t size, int32_t connection1,
                                     int32_t connection2)
{
    const std::optional<krSyncStates> states = DecodeSync(PayloadBytes(&records, size));
    if (!states) return;
    if (!Heard(&records, connection1, connection2)) return;
    // The local player's ragdoll, and one this peer simulates, keep their own states.
    if (!localPlayer && !SimulatedHere())
    {
        const size_t count = std::min(definition.bones.size(), states->size());
        for (size_t i = 0; i < count; ++i)
        {
            krBody* body = definition.bones[i].body.get();
            const std::optional<krBodyState>& state = (*states)[i];
            if (!body || !state) continue;
            body->SetPosition(state->position);
            body->SetQuaternion(state->orientation);
            body->SetLinearVelocity(state->linearVelocity);
            body->SetAngularVelocity(state->angularVelocity);
        }
    }
    if (game.IsServer())
        game.Replication().Send(GetEntityId(), krSyncMessage::ClassId, PayloadBytes(&records, size),
                                krAudience::Clients, krReliability::Reliable, krOver::LobbyOnly);
}

void krAnimatedDriver::OnSteerMessage(const krVertex& input, int32_t size, int32_t connection1,
                                      int32_t connection2)
{
    const std::optional<krVertex> steer = DecodeSteer(PayloadBytes(&input, size));
    if (!steer) return;
    if (!Heard(&input, connection1, connection2)) return;
    if (game.IsServer())
        game.Replication().Send(GetEntityId(), krSteerMessage::ClassId, EncodeSteer(*steer),
                                krAudience::Clients, krReliability::Reliable, krOver::LobbyOnly);
    steerInput = *steer;
}

void krAnimatedDriver::OnExtraJump(const uint8_t& payload, int32_t size, int32_t connection1,
                                   int32_t connection2)
{
    if (size != kExtraJumpWireSize) return;
    if (!Heard(&payload, connection1, connection2)) return;
    // Only a flight with a jump left takes one.
    if (!launched || definition.extraLaunchCount <= 0) return;
    if (game.IsServer())
    {
        const uint8_t zero[kExtraJumpWireSize] = {};
        game.Replication().Send(GetEntityId(), krExtraJump::ClassId, zero, krAudience::Clients,
                                krReliability::Reliable, krOver::LobbyOnly);
    }
    const float divisor = std::max(game.GetEngine().GetTimeFactor(), kMinForceDivisor);
    const krVertex push{0.0f, definition.extraForce / kExtraJumpShares / divisor, 0.0f, 0.0f};
    for (krRagdollBone& bone : definition.bones)
        if (bone.body) bone.body->AddForce(push);
    --definition.extraLaunchCount;
    if (!localPlayer) return;
    if (krNewCar* car = Car())
        car->CallScriptEventNumber("HUD_SetExtraLaunchCount", double(definition.extraLaunchCount));
}
