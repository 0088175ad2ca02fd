// What only the car decides of a local player's step: the step passed on to a
// driver thrown out, the unique action's meter, the headlights, a blocked car's
// brake, player 0's horn and the developer's checkpoint key; and the weapons the
// car fires.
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
#include "game/car/state/input/krPlayerKeys.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <algorithm>

namespace
{
constexpr int32_t kPlayerSlots = 4;
// Entries of the settings' weapons that are road-following boosts.
constexpr int32_t kRoadBoostWeapons[] = {4, 6};
// The direction a road boost looks for its first link when the car stands still, since a zero
// velocity gives no direction.
const krVertex kAtRestHeading{0.0f, 0.0f, -1.0f, 0.0f};
// In developer mode this raw key puts the car just past its next checkpoint.
constexpr int32_t kPlaceAtCheckpointKey = 23;
// An offset in the checkpoint's own frame, turned by its orientation: a checkpoint at (10, 0, 50)
// with identity orientation puts the car at (10, 0, 20).
const krVertex kPastCheckpoint{0.0f, 0.0f, -30.0f, 0.0f};

// Null for an empty seat as well as for a seat holding a receiver that is no krCarOccupant.
krCarOccupant* OccupantOf(krMessageReceiver* seat)
{
    return dynamic_cast<krCarOccupant*>(seat);
}

// Does nothing outside debug mode, without checkpoint targets, without input or without the key
// pressed in this step; only the first target is used.
void PlaceAtFirstCheckpoint(krNewCar& car)
{
    if (!krAppSettings::Global().debugMode || car.Race().CheckpointTargets().empty()) return;
    krInput* input = car.Game().GetInput();
    if (!input || !input->WasPressed(kPlaceAtCheckpointKey)) return;
    krScene* scene = car.GetOwnerScene();
    krMessageReceiver* checkpoint =
        scene ? scene->GetEntity(car.Race().CheckpointTargets().front()) : nullptr;
    // The orientation starts at identity, and the car is placed only when the checkpoint answers
    // the krOrientation message.
    krOrientationData pose;
    pose.orientation = krQuaternion::Identity;
    if (!checkpoint || !krSendMessage<krOrientation>(*checkpoint, pose)) return;
    krRespawnMessageData place;
    place.orientation = pose.orientation;
    place.position = pose.position + pose.orientation.ToMatrix() * kPastCheckpoint;
    car.Respawn(place);
}

} // namespace

// Forwards the step only for a car without a trunk whose seat holds a launched occupant; the
// step's seat picks the occupant.
void krNewCar::PassInputToLaunchedOccupant(const krHumanInputData& step)
{
    const int32_t seat = step.seat;
    krMessageReceiver* occupant = seat >= 0 && seat < kPlayerSlots ? crew.seats[seat] : nullptr;
    krCarOccupant* figure = OccupantOf(occupant);
    if (hasTrunk || !figure || !figure->IsLaunched()) return;
    krHumanInputData forwarded = step;
    krSendMessage<krHumanInput>(*occupant, forwarded);
}

// Runs on a copy of the player's controls before TakePlayerControls stores and sends them, so a
// blocked car stores and sends full brake with everything else cleared.
void krNewCar::FinishPlayerStep(krCarControls& controls)
{
    // A car is also blocked while its ghost time, which a respawned state from the host sets,
    // stays above 1.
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

    // Runs even for a blocked car.
    PlaceAtFirstCheckpoint(*this);
}

// An out-of-range index does nothing. The weapon time is the larger of AutoActivate and
// VisibleTime (2 and 3 give 3), and a road boost lasts that long.
void krNewCar::FireWeapon(int32_t index)
{
    if (index < 0 || size_t(index) >= settings->Weapons.size()) return;
    const krCarWeaponSettings& weapon = settings->Weapons[size_t(index)];
    StartCarEffects(*this, weapon.AttachedEffect, weapon.Effect);
    weaponTime = std::max(weapon.AutoActivate, weapon.VisibleTime);
    if (std::find(std::begin(kRoadBoostWeapons), std::end(kRoadBoostWeapons), index) !=
        std::end(kRoadBoostWeapons))
        StartRoadBoost(weaponTime);
    // The driver animates only when seat 0 holds an occupant.
    if (krCarOccupant* driver = OccupantOf(crew.seats[0])) driver->PlayWeaponAnimation(index);
}

// The boost time is set even where no car net or node exists; the nodes are then left as they
// were.
void krNewCar::StartRoadBoost(float duration)
{
    aids.boostTime = duration;
    const krLevelNets* nets = Game().GetLevelNets();
    const krCarNet* net = nets ? nets->CarNet : nullptr;
    // An empty net returns before any nearest-node search, whose result indexes Nodes.
    if (!net || net->Nodes.GetCount() == 0) return;
    const int32_t nearest = net->FindNearestEnabledNode(takeoffPosition);
    aids.boostPrevNode = &net->Nodes[uint32_t(nearest)];
    const krVertex velocity = chassisBody.GetLinearVelocity();
    aids.boostNextNode =
        aids.boostPrevNode->GetLinkTowards(velocity.LengthSquared() > 0.0f ? velocity : kAtRestHeading);
}
