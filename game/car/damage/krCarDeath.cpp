// The car's death: the HUD hears it, damage objects and wheels come off, the
// controls brake, the entities listening for the kill are told and, with a
// player's camera near, the people inside are thrown out. The wheels' flight
// and the throw are shared with the wreck. A car whose player left dies so.
#include "engine/core/scene/krScene.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"

#include <limits>
#include <vector>

namespace
{
// Seconds a wheel that came off flies.
constexpr float kWheelFlightTime = 5.0f;
constexpr uint32_t kLooseWheelCollides =
    krCollisionCategory::kBody | krCollisionCategory::kRagdollBone | krCollisionCategory::kDamagePart;
// The people in a car are thrown out only this near a player's camera.
constexpr float kThrowDistance = 500.0f;
} // namespace

void krNewCar::OnDeath(int32_t killerId)
{
    CallScriptEvent("HUD_CarDead");
    krMessageReceiver* killer = krScene::GetEntity(GetOwnerScene(), killerId);
    if (killer && killer->IsKindOf(krNewCar::ClassId))
        static_cast<krNewCar*>(killer)->CallScriptEvent("HUD_CarKill");
    condition.dead = 1;
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (part.IsIntact()) part.Break(*this, i);
        if (part.IsHanging()) part.Destroy(*this, i);
    }
    LoseWheels();
    ResetDriverStatus();
    // A stunt counts as a kill only while the driver is still in the front.
    const auto seated = [this](int32_t seat)
    {
        const auto* occupant = dynamic_cast<const krCarOccupant*>(crew.seats[seat]);
        return occupant && !occupant->IsLaunched();
    };
    if (GameType() != krGameTypeStuntman || (seated(0) && seated(1))) TellKillListeners(killerId);
    ThrowOutOccupantsNearCamera();
}

bool krNewCar::LeaveRace()
{
    // A car that finished has its place already and keeps its state.
    if (race.finished) return false;
    condition.health = 0.0f;
    // Left on the course, the wreck must hold nobody up: the others pass
    // through it for good.
    condition.ghostTime.store(std::numeric_limits<float>::infinity(), std::memory_order_relaxed);
    return true;
}

void krNewCar::LoseWheels()
{
    const krVertex velocity = chassisBody.GetLinearVelocity();
    const krVertex spin = chassisBody.GetAngularVelocity();
    for (krCarWheel& wheel : wheels)
    {
        if (!wheel.body || !wheel.sphere) continue;
        wheel.body->SetTransform(wheel.sphere->GetTransform());
        wheel.body->SetLinearVelocity(velocity);
        wheel.body->SetAngularVelocity(spin);
        wheel.body->SetGeometry(wheel.sphere.get());
        wheel.body->Enable();
        wheel.sphere->SetCollideBits(kLooseWheelCollides);
        wheel.lifeTime = kWheelFlightTime;
    }
}

void krNewCar::ThrowOutOccupantsNearCamera()
{
    if (!(Game().DistanceToNearestPlayerCamera(chassisBody.GetPosition()) < kThrowDistance)) return;
    for (krMessageReceiver* seat : crew.seats)
    {
        // One thrown out already is no longer in the car.
        auto* occupant = dynamic_cast<krCarOccupant*>(seat);
        if (occupant && !occupant->IsLaunched()) occupant->Launch(occupant->GetSeatTransform());
    }
}

void krNewCar::TellKillListeners(int32_t killerId)
{
    // A listener may change the list while it is told.
    const std::vector<int32_t> told = condition.listeners;
    for (int32_t id : told)
    {
        krMessageReceiver* listener = krScene::GetEntity(GetOwnerScene(), id);
        if (!listener) continue;
        krEntityKilledData killed{killerId, GetEntityId()};
        krSendMessage<krEntityKilled>(*listener, killed);
    }
}
