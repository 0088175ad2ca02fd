// A local player's controls: the human driver's input message once per world
// step turns the player's key bindings into a record of controls, which the
// car takes as a player's; and the weapons the car fires.
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/input/krInput.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"
#include "game/car/state/input/krDrivingOptions.h"
#include "game/car/state/input/krPlayerKeys.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <algorithm>

namespace
{
constexpr int32_t kPlayerSlots = 4;
// Rolling the other way faster than this, a drive key brakes.
constexpr float kBrakeInsteadSpeed = 5.0f;
// Entries of the settings' weapons that are road-following boosts.
constexpr int32_t kRoadBoostWeapons[] = {4, 6};
const krVertex kAtRestHeading{0.0f, 0.0f, -1.0f, 0.0f};
// In developer mode this raw key puts the car just past its next checkpoint.
constexpr int32_t kPlaceAtCheckpointKey = 23;
const krVertex kPastCheckpoint{0.0f, 0.0f, -30.0f, 0.0f};

// The steering amount of a key: its value past the dead zone, scaled.
float SteeringAmount(float value, float deadZone, float sensitivity)
{
    if (!(value > deadZone)) return 0.0f;
    return std::min((value - deadZone) / (1.0f - deadZone) * sensitivity, 1.0f);
}

krCarOccupant* OccupantOf(krMessageReceiver* seat)
{
    return dynamic_cast<krCarOccupant*>(seat);
}

// The driver's seat: the keys into the controls. A driver thrown out of a car
// without a trunk can only ask for a respawn.
void ReadDriverKeys(krNewCar& car, krCarControls& c, const krPlayerKeys& keys,
                    const krDrivingOptions& options)
{
    const krCarOccupant* driver = OccupantOf(car.Crew().Seats()[0]);
    if (driver && driver->IsLaunched() && !car.HasTrunk())
    {
        if (keys.WasPressed(krPlayerKey::Respawn)) c.Respawn = 1;
        return;
    }
    if (keys.IsDown(krPlayerKey::Forward))
    {
        if (car.ForwardSpeed() > -kBrakeInsteadSpeed)
        {
            c.Throttle = keys.GetValue(krPlayerKey::Forward);
            c.Gear = car.GetBestGear(car.ForwardSpeed());
        }
        else
            c.Brake = 1.0f;
    }
    if (keys.IsDown(krPlayerKey::Reverse))
    {
        if (car.ForwardSpeed() < kBrakeInsteadSpeed)
        {
            c.Throttle = keys.GetValue(krPlayerKey::Reverse);
            c.Gear = -1;
        }
        else
            c.Brake = 1.0f;
    }
    std::fill(std::begin(c.AnalogControl), std::end(c.AnalogControl), options.analog ? 1 : 0);
    c.Steering = SteeringAmount(keys.GetValue(krPlayerKey::Right), options.deadZone, options.sensitivity) -
                 SteeringAmount(keys.GetValue(krPlayerKey::Left), options.deadZone, options.sensitivity);
    c.Handbrake = keys.GetValue(krPlayerKey::HandBrake) != 0.0f ? 1 : 0;
    if (keys.IsDown(krPlayerKey::Boost))
    {
        c.Throttle = 1.0f;
        c.Boost = 1;
        c.Gear = car.GetBestGear(car.ForwardSpeed());
    }
    c.RamLeft = keys.WasPressed(krPlayerKey::RamLeft) ? 1 : 0;
    c.RamRight = keys.WasPressed(krPlayerKey::RamRight) ? 1 : 0;
    c.Horn = keys.IsDown(krPlayerKey::Horn) ? 1 : 0;
    c.KillMove = 0;
    // The unique action takes a full meter and empties it.
    if (car.Aids().BonusMeter() == 1.0f && keys.IsDown(krPlayerKey::CarUnique))
    {
        c.KillMove = 1;
        car.SpendBonusMeter();
    }
    c.Fire[0] = keys.IsDown(krPlayerKey::Fire0) ? 1 : 0;
    c.Fire[1] = keys.WasPressed(krPlayerKey::Fire1) ? 1 : 0;
    c.Fire[2] = keys.WasPressed(krPlayerKey::Fire2) ? 1 : 0;
    if (car.GameType() != krGameTypeStuntman && car.Condition().AllowRespawnUser() &&
        car.CarContactTime() < 0.0f && car.Condition().GhostTime().load(std::memory_order_relaxed) < 0.0f &&
        keys.WasPressed(krPlayerKey::Respawn))
        c.Respawn = 1;
    if (keys.WasPressed(krPlayerKey::ToggleLights)) car.SetHeadlights(car.Looks().HeadlightsOn() ? 0 : 1);
}

void PlaceAtFirstCheckpoint(krNewCar& car)
{
    if (!krAppSettings::Global().debugMode || car.Race().CheckpointTargets().empty()) return;
    krInput* input = car.Game().GetInput();
    if (!input || !input->WasPressed(kPlaceAtCheckpointKey)) return;
    krScene* scene = car.GetOwnerScene();
    krMessageReceiver* checkpoint =
        scene ? scene->GetEntity(car.Race().CheckpointTargets().front()) : nullptr;
    krOrientationData pose;
    pose.orientation = krQuaternion::Identity;
    if (!checkpoint || !krSendMessage<krOrientation>(*checkpoint, pose)) return;
    krRespawnMessageData place;
    place.orientation = pose.orientation;
    place.position = pose.position + pose.orientation.ToMatrix() * kPastCheckpoint;
    car.Respawn(place);
}

} // namespace

void krNewCar::ProcessInput(const krHumanInputData& payload)
{
    // Only a human driver's binding gives a car a player slot to read.
    if (crew.playerIndex < 0 || crew.playerIndex >= kPlayerSlots) return;
    const int32_t seat = payload.seat;
    krMessageReceiver* occupant = seat >= 0 && seat < kPlayerSlots ? crew.seats[seat] : nullptr;
    krCarOccupant* figure = OccupantOf(occupant);
    if (!hasTrunk && figure && figure->IsLaunched())
    {
        krHumanInputData forwarded = payload;
        krSendMessage<krHumanInput>(*occupant, forwarded);
    }

    // The keys change what the car drove with so far.
    krCarControls controls = inputs.controls;
    if (payload.enabled && condition.health != 0.0f)
    {
        controls.Throttle = 0.0f;
        controls.Brake = 0.0f;
        controls.Steering = 0.0f;
        controls.Handbrake = 0;
        controls.Boost = 0;
        controls.Horn = 0;
        // Locked input reads no key; the record is blocked below.
        if (!inputs.inputLocked)
        {
            const krPlayerKeys& keys = playerKeys_.Of(crew.playerIndex);
            if (seat == 0) ReadDriverKeys(*this, controls, keys, drivingOptions_.Get(Game().GetSettings()));
            if (GameType() == krGameTypeStuntman && figure && keys.WasPressed(krPlayerKey::CarJump))
                figure->ExtraJump();
        }
    }

    const bool blocked = condition.health == 0.0f || condition.destroyed || condition.wreck ||
                         condition.dead || inputs.inputLocked ||
                         condition.ghostTime.load(std::memory_order_relaxed) > 1.0f;
    if (blocked)
    {
        controls.Brake = 1.0f;
        controls.Throttle = 0.0f;
        controls.Steering = 0.0f;
        controls.Horn = 0;
        controls.Boost = 0;
        controls.Reserved = 0;
        aids.throttleValue = 0.0f;
    }

    // Player 0's horn fires the weapons of every human car.
    if (playerKeys_.Of(0).WasPressed(krPlayerKey::Horn))
        for (size_t entry = 0; entry < settings->Weapons.size(); ++entry)
            FireWeapon(int32_t(entry));

    PlaceAtFirstCheckpoint(*this);
    TakeControls(controls, krControlsFrom::Player);
}

void krNewCar::FireWeapon(int32_t index)
{
    if (index < 0 || size_t(index) >= settings->Weapons.size()) return;
    const krCarWeaponSettings& weapon = settings->Weapons[size_t(index)];
    StartCarEffects(*this, weapon.AttachedEffect, weapon.Effect);
    weaponTime = std::max(weapon.AutoActivate, weapon.VisibleTime);
    if (std::find(std::begin(kRoadBoostWeapons), std::end(kRoadBoostWeapons), index) !=
        std::end(kRoadBoostWeapons))
        StartRoadBoost(weaponTime);
    if (krCarOccupant* driver = OccupantOf(crew.seats[0])) driver->PlayWeaponAnimation(index);
}

void krNewCar::StartRoadBoost(float duration)
{
    aids.boostTime = duration;
    const krLevelNets* nets = Game().GetLevelNets();
    const krCarNet* net = nets ? nets->CarNet : nullptr;
    if (!net || net->Nodes.GetCount() == 0) return;
    const int32_t nearest = net->FindNearestEnabledNode(takeoffPosition);
    aids.boostPrevNode = &net->Nodes[uint32_t(nearest)];
    const krVertex velocity = chassisBody.GetLinearVelocity();
    aids.boostNextNode =
        aids.boostPrevNode->GetLinkTowards(velocity.LengthSquared() > 0.0f ? velocity : kAtRestHeading);
}
