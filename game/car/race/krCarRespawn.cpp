// Putting the car back: the ghost protection after a respawn, the countdown
// that decides when a stuck, locked or asking car is put back, a respawn asked
// for from outside (the wrong way, the script method, race drivers, action
// objects), the authority's respawn by game type, the respawn itself (also
// what the other machines take from the authority), the kill move's flip, and
// the end of a stunt.
#include "engine/physics/world/krBodyStateCheck.h"
#include "game/base/krGameMission.h"
#include "game/base/krGameSession.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/car/race/krTrafficCarQuery.h"
#include "game/car/state/net/krCarPeerCodecs.h"

#include <algorithm>
#include <optional>

namespace
{
// The countdown respawns the car when it reaches this.
constexpr float kRespawnAt = 5.0f;
constexpr float kRequestedRate = 5.0f;
constexpr float kWreckedRequestedRate = 100.0f;
constexpr float kStuckSlowRate = 4.0f;
constexpr float kStuckFastRate = 1.0f;
constexpr float kStuckSlowSpeed = 100.0f;
// The body's up axis points this little upwards on a side or the roof.
constexpr float kLyingUpY = 0.1f;
// Damage no car survives, as the stunt game's own end.
constexpr float kStuntEndDamage = 1e13f;
constexpr uint32_t kWheelCollides =
    krCollisionCategory::kBody | krCollisionCategory::kRagdollBone | krCollisionCategory::kDamagePart;
constexpr float kFlipForce = 3e7f * 0.70710677f;
constexpr float kKillCrashTime = 2.0f;
constexpr float kStillForStuntEnd = 1.0f;
} // namespace

void krNewCar::CheckRespawn(float dt)
{
    float ghost = condition.ghostTime.load(std::memory_order_relaxed) - dt;
    if (ghost > 0.0f)
    {
        const krTrafficCarQuery* traffic = krTrafficCarQuery::Find(GetOwnerScene());
        if (traffic && traffic->IsTrafficCarNear(chassisBody.GetPosition())) ghost = kRespawnGhostTime;
    }
    condition.ghostTime.store(ghost, std::memory_order_relaxed);
    if (Game().IsClient()) return;

    if (condition.respawnCountdown >= kRespawnAt)
    {
        condition.respawnRequest = 0;
        if (condition.health != 0.0f) RespawnByGameType();
    }
    if (inputs.inputLocked || condition.respawnRequest)
    {
        condition.respawnCountdown += (condition.destroyed ? kWreckedRequestedRate : kRequestedRate) * dt;
    }
    else if (!allGrounded && condition.allowRespawnCarStuck)
    {
        for (int32_t seat = 0; seat < 4; ++seat)
            if (LaunchedOccupant(seat)) condition.respawnCountdown = 0.0f;
        const float upY = chassisBody.GetRotation().GetColumn(1).y;
        if (upY < kLyingUpY && carContactTime < 0.0f)
            condition.respawnCountdown += (speed < kStuckSlowSpeed ? kStuckSlowRate : kStuckFastRate) * dt;
        else
            condition.respawnCountdown = 0.0f;
    }
    else
    {
        condition.respawnCountdown = 0.0f;
    }
}

void krNewCar::RequestRespawn()
{
    aids.wrongWayTime = 0.0f;
    // A stunt car is never put back: it destroys itself.
    if (GameType() == krGameTypeStuntman)
        DamageSelf(kStuntEndDamage);
    else
        condition.respawnCountdown = std::max(condition.respawnCountdown, kRespawnAt);
}

void krNewCar::AskForRespawn()
{
    RequestRespawn();
    // A client's countdown never runs: the request goes to the authority as
    // the respawn flag of the controls it last sent, as the respawn key's
    // does, so the car is driven on as before.
    const krReplication& replication = Game().Replication();
    if (!Game().IsClient() || GameType() == krGameTypeStuntman || !replication.Reaches(krAudience::Authority))
        return;
    krCarControls record = netState.sentControls;
    record.Respawn = 1;
    replication.Send<krCarInput, krCarControlsCodec>(GetEntityId(), record, krAudience::Authority,
                                                     krReliability::Reliable);
}

void krNewCar::RespawnByGameType()
{
    std::optional<krRespawnMessageData> record;
    switch (GameType())
    {
    case krGameTypeStuntman:
        DamageSelf(kStuntEndDamage);
        return;
    case krGameTypeSpeed:
    case krGameTypeNightshift:
    case krGameTypeOffroad:
        record = PlaceOnRacingPath();
        break;
    default:
        // A car racing through gates goes back onto the course to its next
        // gate, where its driver steers. The route reaches that gate from
        // wherever the car ended up: past a missed gate it runs a whole lap
        // on, away from the course the driver follows, which then counts the
        // car off course again at once.
        if (race.lastCheckpoint.nodes && !race.lastCheckpoint.nodes->empty())
            record = PlaceOnRacingPath();
        else
            record = race.route.size() > 1 ? PlaceOnRoute() : PlaceOnCarNet();
        break;
    }
    // A net without nodes has no place to give this step.
    if (!record) return;
    Game().Replication().Send(GetEntityId(), krRespawnMessage::ClassId, EncodeRespawnMessage(*record),
                              krAudience::Session, krReliability::Reliable, krOver::LobbyOnly);
    Respawn(*record);
    condition.ghostTime.store(kRespawnGhostTime, std::memory_order_relaxed);
}

void krNewCar::OnRespawnMessage(const krRespawnMessageData& record, const krSender& sender)
{
    if (sender.IsLocal())
    {
        Respawn(record);
        return;
    }
    if (!TakesHostRecord(Game(), GetEntityId(), u"krRespawnMessage", sender)) return;
    // Another machine's record is checked here, its rotation made exactly
    // unit; this machine's own records are taken as they are.
    krRespawnMessageData unit = record;
    if (const char* fault =
            FaultOfBodyState(world, unit.position, unit.orientation, unit.velocity, krVertex::Zero))
    {
        ReportDroppedRecord(world, "Car respawn", GetEntityId(), fault);
        return;
    }
    Respawn(unit);
}

void krNewCar::Respawn(const krRespawnMessageData& record)
{
    condition.respawned = 1;
    inputs.inputLocked = 0;
    CallScriptEvent("HUD_Respawn");
    condition.destroyed = 0;
    condition.wreck = 0;
    condition.dead = 0;
    for (krCarWheel& wheel : wheels)
    {
        if (!wheel.body || !wheel.sphere) continue;
        wheel.body->SetGeometry(nullptr);
        wheel.body->Disable();
        wheel.sphere->Enable();
        wheel.sphere->SetCollideBits(kWheelCollides);
    }
    if (GameType() == krGameTypeSpeed) condition.health = settings->HP;

    const krMatrix33 rotation = record.orientation.ToMatrix();
    if (record.character)
        for (int32_t seat = 0; seat < 4; ++seat)
            if (krCarOccupant* thrown = LaunchedOccupant(seat))
            {
                thrown->Reposition(record.position, rotation);
                return;
            }
    for (krMessageReceiver* seat : crew.seats)
        if (auto* occupant = dynamic_cast<krCarOccupant*>(seat)) occupant->ReturnToSeat();

    const krVertex at{record.position.x, record.position.y + GroundClearance(), record.position.z, 0.0f};
    chassisBody.SetPosition(at);
    chassisBody.SetQuaternion(record.orientation);
    chassisBody.SetLinearVelocity({record.velocity.x, record.velocity.y, record.velocity.z, 0.0f});
    chassisBody.SetAngularVelocity(krVertex::Zero);
    const krMatrix34 placed = krMatrix34::FromRotation(rotation, at);
    // As when the car is placed: the wheel rays come along at once.
    if (world) PlaceWheels(placed, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (!part.geometry || !(part.IsIntact() || part.IsHanging())) continue;
        part.geometry->SetPosition(placed.TransformPoint(settings->DamageObjects[i].Position));
        part.geometry->SetQuaternion(record.orientation);
    }
    TellDriverRespawned(record);
    condition.respawnCountdown = 0.0f;
    condition.historyWrites = 0;
}

void krNewCar::TellDriverRespawned(const krRespawnMessageData& record)
{
    krMessageReceiver* driver = krScene::GetEntity(GetOwnerScene(), crew.driverId);
    if (!driver) return;
    krRespawnMessageData told = record;
    krSendMessage<krRespawnMessage>(*driver, told);
}

void krNewCar::HandleDestroyRequest(float dt)
{
    if (condition.destroyRequested)
    {
        condition.killCrashTimer = kKillCrashTime;
        const krMatrix34 m = chassisBody.GetTransform();
        const krMatrix33 r = m.GetRotation();
        chassisBody.AddForceAtPosition(Scaled(r.GetColumn(0) + r.GetColumn(1), kFlipForce),
                                       m.TransformPoint({5.0f, -1.0f, 0.0f, 0.0f}));
        condition.destroyRequested = 0;
        ReportCrash();
    }
    condition.killCrashTimer -= dt;
}

void krNewCar::CheckStuntFinished()
{
    if (GameType() != krGameTypeStuntman) return;
    for (krMessageReceiver* seat : crew.seats)
    {
        const auto* occupant = dynamic_cast<const krCarOccupant*>(seat);
        if (!occupant) continue;
        const float still = occupant->GetStillTime();
        if (!occupant->IsLaunched() || still < kStillForStuntEnd) return;
        if (still > kStillForStuntEnd && !race.stuntFinished)
        {
            const krReplication& replication = Game().Replication();
            uint8_t none = 0;
            // A lobby's host tells its clients; a lobby's client waits to be
            // told, and a direct session's machines leave it unsaid.
            if (replication.InSession())
            {
                if (!replication.Reaches(krAudience::Clients, krOver::LobbyOnly)) return;
                const uint8_t bytes[kStuntFinishedWireSize] = {};
                replication.Send(GetEntityId(), krStuntFinished::ClassId, bytes, krAudience::Clients,
                                 krReliability::Reliable, krOver::LobbyOnly);
            }
            krSendMessage<krStuntFinished>(*this, none);
        }
    }
}
