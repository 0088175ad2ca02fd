// The ragdoll's messages between the peers: the bodies' states from the peer
// that simulates it, its player's steering and the extra jumps. The host
// relays what its clients send.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/net/krReplication.h"
#include "engine/physics/world/krBodyStateCheck.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"

#include <algorithm>

namespace
{
// Every body takes the same share of the jump, whatever the bone count.
constexpr float kExtraJumpShares = 6.0f;
} // namespace

const krReplication& krAnimatedDriver::Replication() const
{
    return game.Replication();
}

bool krAnimatedDriver::Heard(const krSender& sender) const
{
    return sender.IsLocal() || (sender.IsPeer() && (sender.Id() == 0 || FromTrustedPeer(sender)));
}

bool krAnimatedDriver::FromTrustedPeer(const krSender& peer) const
{
    const uint64_t sender = peer.Id();
    if (sender == 0) return false;
    if (game.GetHostSteamId() != 0 && game.GetHostSteamId() == sender) return true;
    // The car's owner drives it from seat 0; the seat's own player counts too.
    const krNewCar* car = Car();
    return car && (sender == car->Crew().OccupantSteamIds()[0] ||
                   sender == car->Crew().OccupantSteamIds()[seatIndex]);
}

bool krAnimatedDriver::SimulatedHere() const
{
    const krNewCar* car = Car();
    if (!car) return false;
    if (car->Crew().LocalPlayerCar()) return true;
    const bool remotePlayer =
        car->Crew().OccupantSteamIds()[0] != 0 || car->Crew().OccupantSteamIds()[seatIndex] != 0;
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
    // This machine's own input, read from its wire form as a peer's is.
    if (messageId == krSteerMessage::ClassId)
    {
        if (const std::optional<krVertex> steer = krSteerCodec::Decode(payload)) OnSteerMessage(*steer, {});
    }
    else if (messageId == krExtraJump::ClassId)
    {
        if (const std::optional<uint8_t> jump = krExtraJumpCodec::Decode(payload)) OnExtraJump(*jump, {});
    }
}

void krAnimatedDriver::OnSyncMessage(const krSyncRecords& records, const krSender& sender)
{
    const std::optional<krSyncStates> states = DecodeSync(records.bytes);
    if (!states) return;
    if (!Heard(sender)) return;
    // A state this world cannot take drops the whole record, which is not
    // passed on either.
    krPhysicsWorld* world = game.GetPhysicsWorld();
    for (const std::optional<krBodyState>& state : *states)
    {
        if (!state) continue;
        krQuaternion orientation = state->orientation;
        if (const char* fault = FaultOfBodyState(world, state->position, orientation, state->linearVelocity,
                                                 state->angularVelocity))
        {
            ReportDroppedRecord(world, "Ragdoll state", GetEntityId(), fault);
            return;
        }
    }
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
        game.Replication().Send<krSyncMessage, krSyncCodec>(GetEntityId(), records, krAudience::Clients,
                                                            krReliability::Reliable, krOver::LobbyOnly);
}

void krAnimatedDriver::OnSteerMessage(const krVertex& steer, const krSender& sender)
{
    if (!Heard(sender)) return;
    if (game.IsServer())
        game.Replication().Send<krSteerMessage, krSteerCodec>(GetEntityId(), steer, krAudience::Clients,
                                                              krReliability::Reliable, krOver::LobbyOnly);
    steerInput = steer;
}

void krAnimatedDriver::OnExtraJump(uint8_t, const krSender& sender)
{
    if (!Heard(sender)) return;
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
