// Controls and state that reach the car as messages. Controls come from the
// car's human or AI driver or, on the authority, from the player who
// drives the car on another machine; the authority passes what it took on to
// the other players. Other machines take the authority's state of the car.
//
// What arrives from another machine goes through the wire decoders, and
// counts only from whoever may send it: a peer's controls on the authority
// from the car's own player alone, a peer's state only where this machine
// does not simulate the car.
#include "engine/physics/world/krBodyStateCheck.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/car/state/net/krCarPeerCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

namespace
{
// A state this far from the car's own (heights weighing five times) is taken
// by jumping there rather than by correction.
constexpr float kJumpDistanceSquared = 40000.0f;
constexpr float kHeightWeight = 5.0f;

} // namespace

bool krNewCar::IsOwnPlayer(const krSender& sender) const
{
    const uint64_t player = crew.occupantSteamIds[0];
    const bool ownConnection = (netState.ownerConnection[0] != 0 || netState.ownerConnection[1] != 0) &&
                               sender.connection1 == netState.ownerConnection[0] &&
                               sender.connection2 == netState.ownerConnection[1];
    return (player != 0 && sender.Id() == player) || ownConnection;
}

void krNewCar::OnCarInput(const krCarControls& record, const krSender& sender)
{
    if (sender.IsRemote() && (!Game().OwnsGame() || !IsOwnPlayer(sender))) return;
    PassOnControls(record, sender);
}

void krNewCar::PassOnControls(const krCarControls& record, const krSender& from)
{
    StoreControls(record);

    // The authority relays what it took to the other players, the sender
    // excepted. A client's race driver hands its car controls it has already
    // marked as sent, so the car's update would not send them: they go to
    // the authority from here, as the player's input, which it takes and
    // relays.
    const krReplication& replication = Game().Replication();
    if (replication.Reaches(krAudience::Clients))
        replication.Send<krServerCarInput, krCarControlsCodec>(GetEntityId(), record, krAudience::Clients,
                                                               krReliability::ReliableOverLobby,
                                                               krOver::AnySession, from);
    else if (!from.IsRemote())
        replication.Send<krCarInput, krCarControlsCodec>(GetEntityId(), record, krAudience::Authority,
                                                         krReliability::Reliable);

    if (record.KillMove) StartKillMove();
}

void krNewCar::OnServerCarInput(const krCarControls& record, const krSender&)
{
    // Only the authority relays controls; it takes none relayed.
    if (Game().OwnsGame()) return;
    StoreControls(record);
    if (record.KillMove) StartKillMove();
}

void krNewCar::TakeControls(const krCarControls& record, krControlsFrom from)
{
    switch (from)
    {
    case krControlsFrom::Driver:
        StoreControls(record);
        return;
    case krControlsFrom::RaceDriver:
        // The car keeps the last record it was handed; an unchanged one is
        // neither taken again nor sent.
        if (RecordSentControls(record)) PassOnControls(record, {});
        return;
    case krControlsFrom::Player:
    {
        krCarControls taken = record;
        FinishPlayerStep(taken);
        TakePlayerControls(taken);
        return;
    }
    }
}

// A local player's controls drive the car at once. When they changed they go
// to the session: a Steam peer that is not the host sends them to the host;
// the host and a game without a session take them as any car's and pass them
// on; in a direct session the car's update sends them, and finds them changed
// only while nothing here has marked them sent.
void krNewCar::TakePlayerControls(const krCarControls& record)
{
    inputs.controls = record;
    inputs.inputReceived = 1;
    const krGameSession& game = Game();
    const krReplication& replication = game.Replication();
    if (!game.IsSinglePlayer() && !replication.Reaches(krAudience::Session, krOver::LobbyOnly)) return;
    if (!RecordSentControls(record)) return;
    if (replication.Reaches(krAudience::Authority, krOver::LobbyOnly))
        replication.Send<krCarInput, krCarControlsCodec>(GetEntityId(), record, krAudience::Authority,
                                                         krReliability::Reliable, krOver::LobbyOnly);
    else
        PassOnControls(record, {});
}

void krNewCar::StoreControls(const krCarControls& record)
{
    inputs.controls = record;
    inputs.inputReceived = 1;
    inputs.inputAge = 0.0f;
    // The respawn request is taken out of the controls.
    if (inputs.controls.Respawn)
    {
        condition.respawnRequest = 1;
        inputs.controls.Respawn = 0;
    }
}

void krNewCar::OnCarData(const krCarState& received, const krSender&)
{
    // A machine that does not own the game is a client: what reaches it from
    // the network came from the host.
    if (Game().OwnsGame()) return;
    krCarState state = received;
    if (const char* fault = FaultOfBodyState(world, state.Position, state.Orientation, state.LinearVelocity,
                                             state.AngularVelocity))
    {
        ReportDroppedRecord(world, "Car state", GetEntityId(), fault);
        return;
    }
    const krQuaternion& q = state.Orientation;

    if (state.Respawned) condition.ghostTime.store(kRespawnGhostTime, std::memory_order_relaxed);
    const krVertex current = chassisBody.GetPosition();
    const krVertex& to = state.Position;
    const float dx = current.x - to.x;
    const float dy = kHeightWeight * (current.y - to.y);
    const float dz = current.z - to.z;
    const float distanceSquared = dx * dx + dy * dy + dz * dz;
    if (distanceSquared < kJumpDistanceSquared && !state.Respawned)
    {
        netState.positionCorrection = {to.x - current.x, to.y - current.y, to.z - current.z, 0.0f};
        netState.orientationCorrection = chassisBody.GetQuaternion().Conjugate() * q;
    }
    else
    {
        netState.positionCorrection = krVertex::Zero;
        netState.orientationCorrection = krQuaternion::Identity;
        chassisBody.SetPosition(to);
        chassisBody.SetQuaternion(q);
    }
    chassisBody.SetLinearVelocity(state.LinearVelocity);
    chassisBody.SetAngularVelocity(state.AngularVelocity);
    condition.health = std::clamp(state.Health, 0.0f, settings->HP);
    netState.remotePosition = to;
    netState.remoteOrientation = q;
    // Where no respawn record travels, the flag is this machine's word of the
    // respawn: its driver plans from the new place.
    if (state.Respawned && !Game().Replication().Reaches(krAudience::Session, krOver::LobbyOnly))
        TellDriverRespawned({to, q, state.LinearVelocity});
}

bool krNewCar::RecordSentControls(const krCarControls& record)
{
    if (std::memcmp(&record, &netState.sentControls, sizeof(record)) == 0) return false;
    netState.sentControls = record;
    return true;
}
