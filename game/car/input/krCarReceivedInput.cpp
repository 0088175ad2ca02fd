// Controls and state that reach the car as messages. Controls come from the
// car's own input, its AI driver or, on the authority, from the player who
// drives the car on another machine; the authority passes what it took on to
// the other players. Other machines take the authority's state of the car.
//
// What arrives from another machine goes through the wire decoders, and
// counts only from whoever may send it: a peer's controls on the authority
// from the car's own player alone, a peer's state only where this machine
// does not simulate the car.
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/car/net/krCarPeerRecords.h"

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

// A Steam user rides in a connection pair low word first.
uint64_t PairSteamId(int32_t connection1, int32_t connection2)
{
    return uint64_t(uint32_t(connection1)) | uint64_t(uint32_t(connection2)) << 32;
}

template <class Record> std::span<const uint8_t> BytesOf(const Record* record, int32_t size)
{
    return {reinterpret_cast<const uint8_t*>(record), size_t(size)};
}
} // namespace

void krNewCar::OnCarInput(krCarControls* input, int32_t size, int32_t connection1, int32_t connection2)
{
    krCarControls record = *input;
    if (IsFromPeer(connection1, connection2))
    {
        if (!Game().OwnsGame()) return;
        const bool ownPlayer =
            Game().IsSteamSession()
                ? crew.occupantSteamIds[0] != 0 &&
                      PairSteamId(connection1, connection2) == crew.occupantSteamIds[0]
                : connection1 == netState.ownerConnection[0] && connection2 == netState.ownerConnection[1];
        const std::optional<krCarControls> decoded = DecodeCarControls(BytesOf(input, size));
        if (!ownPlayer || !decoded) return;
        record = *decoded;
    }
    PassOnControls(record, connection1, connection2);
}

void krNewCar::PassOnControls(const krCarControls& record, int32_t connection1, int32_t connection2)
{
    StoreControls(record);

    // The other players hear what was taken, the sender excepted.
    const krGameSession& game = Game();
    const auto bytes = EncodeCarControls(record);
    krNetScene* scene = Game().GetScene();
    // A Steam client's broadcast reaches only its host, which takes a relayed
    // record from nobody: its own car's controls (a race driver's, taken
    // here) go there as the player's input, which the host takes and relays.
    if (game.IsSteamSession())
        BroadcastP2PPacket(GetEntityId(), game.OwnsGame() ? krServerCarInput::ClassId : krCarInput::ClassId,
                           bytes);
    else if (krNetConnectionManager* manager =
                 game.IsServer() && scene ? scene->GetConnectionManager() : nullptr)
    {
        for (const auto& connection : manager->GetConnections())
            if (connection->pair[0] != connection1 || connection->pair[1] != connection2)
                scene->SendUnreliable(connection->pair[0], connection->pair[1], GetEntityId(),
                                      krServerCarInput::ClassId, bytes);
    }
    // A direct client's race driver hands its car controls it has already
    // marked as sent, so the car's update would not send them: they go to
    // the server from here.
    else if (auto* client = dynamic_cast<krNetClientScene*>(scene);
             client && !IsFromPeer(connection1, connection2))
        client->Send(GetEntityId(), krCarInput::ClassId, bytes);

    if (record.KillMove) StartKillMove();
}

void krNewCar::OnServerCarInput(krCarControls* input, int32_t size, int32_t, int32_t)
{
    // Only the authority relays controls; it takes none relayed.
    if (Game().OwnsGame()) return;
    const std::optional<krCarControls> decoded = DecodeCarControls(BytesOf(input, size));
    if (!decoded) return;
    StoreControls(*decoded);
    if (decoded->KillMove) StartKillMove();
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
        if (RecordSentControls(record)) PassOnControls(record, 0, 0);
        return;
    case krControlsFrom::Player:
        TakePlayerControls(record);
        return;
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
    krGameSession& game = Game();
    if (!game.IsSteamSession() && !game.IsSinglePlayer()) return;
    if (!RecordSentControls(record)) return;
    if (game.IsSteamSession() && !game.OwnsGame())
        BroadcastP2PPacket(GetEntityId(), krCarInput::ClassId, EncodeCarControls(record));
    else
        PassOnControls(record, 0, 0);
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

void krNewCar::OnCarData(krCarState* received, int32_t size, int32_t, int32_t)
{
    // A machine that does not own the game is a client: what reaches it from
    // the network came from the host.
    if (Game().OwnsGame()) return;
    std::optional<krCarState> decoded = DecodeCarState(BytesOf(received, size));
    if (!decoded) return;
    krCarState& state = *decoded;
    if (!MakeUnitRotation(state.Orientation))
    {
        krConsoleHub::Printf("^1Car %d: state without an orientation dropped", GetEntityId());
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
}

bool krNewCar::RecordSentControls(const krCarControls& record)
{
    if (std::memcmp(&record, &netState.sentControls, sizeof(record)) == 0) return false;
    netState.sentControls = record;
    return true;
}
