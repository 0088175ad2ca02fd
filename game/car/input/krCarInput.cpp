// A local player's controls: the human driver's input message once per world
// step turns the player's key bindings into the car's controls, which the car
// publishes when they changed; and the weapons the car fires.
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/input/krInput.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/controls/krKeyControl.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kPlayerSlots = 4;
// Rolling the other way faster than this, a drive key brakes.
constexpr float kBrakeInsteadSpeed = 5.0f;
constexpr int32_t kCarFireBindings = 3;
// Entries of the settings' weapons that are road-following boosts.
constexpr int32_t kRoadBoostWeapons[] = {4, 6};
const krVertex kAtRestHeading{0.0f, 0.0f, -1.0f, 0.0f};
// In developer mode this raw key puts the car just past its next checkpoint.
constexpr int32_t kPlaceAtCheckpointKey = 23;
const krVertex kPastCheckpoint{0.0f, 0.0f, -30.0f, 0.0f};

// One player's bindings as the car asks them; a binding nobody registered is
// never held or pressed.
class PlayerKeys
{
public:
    explicit PlayerKeys(int32_t player) : player_(player) {}

    bool IsDown(const char16_t* action) const
    {
        const krKeyBinding* binding = Action(action);
        return binding && binding->IsDown();
    }
    bool WasPressed(const char16_t* action) const
    {
        const krKeyBinding* binding = Action(action);
        return binding && binding->WasPressed();
    }
    float GetValue(const char16_t* action) const
    {
        const krKeyBinding* binding = Action(action);
        return binding ? binding->GetValue() : 0.0f;
    }
    const krKeyBinding* Fire(int32_t index) const
    {
        return krKeyControl::Find(krString::Format(u"%ls[%d][%d]", u"FireKeys", index, player_));
    }

private:
    const krKeyBinding* Action(const char16_t* action) const
    {
        return krKeyControl::Find(krString::Format(u"%ls[%d]", action, player_));
    }

    int32_t player_;
};

// The steering amount of a key: its value past the dead zone, scaled.
float SteeringAmount(float value, float deadZone, float sensitivity)
{
    if (!(value > deadZone)) return 0.0f;
    return std::min((value - deadZone) / (1.0f - deadZone) * sensitivity, 1.0f);
}

// Keyboards and the two known pads bring their own dead zone.
bool DeviceHasOwnDeadZone()
{
    const krString device = krVariables.Get(u"InputDevice0").GetValue();
    return device.EqualsW(u"Keyboard") || device.EqualsW(u"XBOXController") || device.EqualsW(u"Sixense");
}

krCarOccupant* OccupantOf(krMessageReceiver* seat)
{
    return dynamic_cast<krCarOccupant*>(seat);
}

// The driver's seat: the keys into the controls. A driver thrown out of a car
// without a trunk can only ask for a respawn.
void ReadDriverKeys(krNewCar& car, const PlayerKeys& keys)
{
    krCarControls& c = car.inputs.controls;
    const krCarOccupant* driver = OccupantOf(car.crew.seats[0]);
    if (driver && driver->IsLaunched() && !car.hasTrunk)
    {
        if (keys.WasPressed(u"RespawnKey")) c.Respawn = 1;
        return;
    }
    if (keys.IsDown(u"ForwardKey"))
    {
        if (car.forwardSpeed > -kBrakeInsteadSpeed)
        {
            c.Throttle = keys.GetValue(u"ForwardKey");
            c.Gear = car.GetBestGear(car.forwardSpeed);
        }
        else
            c.Brake = 1.0f;
    }
    if (keys.IsDown(u"ReverseKey"))
    {
        if (car.forwardSpeed < kBrakeInsteadSpeed)
        {
            c.Throttle = keys.GetValue(u"ReverseKey");
            c.Gear = -1;
        }
        else
            c.Brake = 1.0f;
    }
    const uint8_t analog = krVariables.Get(u"AnalogControl").GetInt(0) != 0 ? 1 : 0;
    std::fill(std::begin(c.AnalogControl), std::end(c.AnalogControl), analog);
    const bool ownDeadZone = DeviceHasOwnDeadZone();
    const float deadZone = ownDeadZone ? 0.0f : krVariables.Get(u"SteeringDeadzone").GetFloat(0.0f);
    const float sensitivity = ownDeadZone ? 1.0f : krVariables.Get(u"SteeringSensitivity").GetFloat(1.0f);
    c.Steering = SteeringAmount(keys.GetValue(u"RightKey"), deadZone, sensitivity) -
                 SteeringAmount(keys.GetValue(u"LeftKey"), deadZone, sensitivity);
    c.Handbrake = keys.GetValue(u"HandBrakeKey") != 0.0f ? 1 : 0;
    if (keys.IsDown(u"BoostKey"))
    {
        c.Throttle = 1.0f;
        c.Boost = 1;
        c.Gear = car.GetBestGear(car.forwardSpeed);
    }
    c.RamLeft = keys.WasPressed(u"RamKeyLeft") ? 1 : 0;
    c.RamRight = keys.WasPressed(u"RamKeyRight") ? 1 : 0;
    c.Horn = keys.IsDown(u"HornKey") ? 1 : 0;
    c.KillMove = 0;
    // The unique action takes a full meter and empties it.
    if (car.aids.bonusMeter == 1.0f && keys.IsDown(u"CarUniqueKey"))
    {
        c.KillMove = 1;
        car.aids.bonusMeter = 0.0f;
    }
    const krKeyBinding* fire[kCarFireBindings] = {keys.Fire(0), keys.Fire(1), keys.Fire(2)};
    c.Fire[0] = fire[0] && fire[0]->IsDown() ? 1 : 0;
    c.Fire[1] = fire[1] && fire[1]->WasPressed() ? 1 : 0;
    c.Fire[2] = fire[2] && fire[2]->WasPressed() ? 1 : 0;
    if (car.GameType() != krGameTypeStuntman && car.condition.allowRespawnUser && car.carContactTime < 0.0f &&
        car.condition.ghostTime.load(std::memory_order_relaxed) < 0.0f && keys.WasPressed(u"RespawnKey"))
        c.Respawn = 1;
    if (keys.WasPressed(u"ToggleLightsKey")) car.looks.headlightsOn = car.looks.headlightsOn ? 0 : 1;
}

void PlaceAtFirstCheckpoint(krNewCar& car)
{
    if (!krAppSettings::Global().debugMode || car.race.checkpointTargets.empty()) return;
    krInput* input = car.Game().GetInput();
    if (!input || !input->WasPressed(kPlaceAtCheckpointKey)) return;
    krScene* scene = car.GetOwnerScene();
    krMessageReceiver* checkpoint = scene ? scene->GetEntity(car.race.checkpointTargets.front()) : nullptr;
    krOrientationData pose;
    pose.orientation = krQuaternion::Identity;
    if (!checkpoint || !krSendMessage<krOrientation>(*checkpoint, pose)) return;
    krRespawnMessageData place;
    place.orientation = pose.orientation;
    place.position = pose.position + pose.orientation.ToMatrix() * kPastCheckpoint;
    car.Respawn(place);
}

// To the session when the controls changed: a Steam peer that is not the host
// sends them to the host; the host and a game without a session take them as
// any car does; in a direct session the car's update sends them, and finds
// them changed only while nothing here has marked them sent.
void PublishControls(krNewCar& car)
{
    krGameSession& game = car.Game();
    if (!game.IsSteamSession() && !game.IsSinglePlayer()) return;
    if (std::memcmp(&car.inputs.controls, &car.netState.sentControls, sizeof(car.inputs.controls)) == 0)
        return;
    car.netState.sentControls = car.inputs.controls;
    if (game.IsSteamSession() && !game.OwnsGame())
        BroadcastP2PPacket(car.GetEntityId(), krNewCar::krCarInput::ClassId,
                           EncodeCarControls(car.inputs.controls));
    else
    {
        krCarControls record = car.inputs.controls;
        krSendMessage<krNewCar::krCarInput>(car, record);
    }
}
} // namespace

void krNewCar::ProcessInput(krHumanInputData* payload)
{
    // Only a human driver's binding gives a car a player slot to read.
    if (crew.playerIndex < 0 || crew.playerIndex >= kPlayerSlots) return;
    const int32_t seat = payload->seat;
    krMessageReceiver* occupant = seat >= 0 && seat < kPlayerSlots ? crew.seats[seat] : nullptr;
    krCarOccupant* figure = OccupantOf(occupant);
    if (!hasTrunk && figure && figure->IsLaunched()) krSendMessage<krHumanInput>(*occupant, *payload);

    if (payload->enabled && condition.health != 0.0f)
    {
        inputs.controls.Throttle = 0.0f;
        inputs.controls.Brake = 0.0f;
        inputs.controls.Steering = 0.0f;
        inputs.controls.Handbrake = 0;
        inputs.controls.Boost = 0;
        inputs.controls.Horn = 0;
        // Locked input reads no key; the record is blocked below.
        if (!inputs.inputLocked)
        {
            const PlayerKeys keys(crew.playerIndex);
            if (seat == 0) ReadDriverKeys(*this, keys);
            if (GameType() == krGameTypeStuntman && figure && keys.WasPressed(u"CarJumpKey"))
                figure->ExtraJump();
        }
    }
    inputs.inputReceived = 1;

    const bool blocked = condition.health == 0.0f || condition.destroyed || condition.wreck ||
                         condition.dead || inputs.inputLocked ||
                         condition.ghostTime.load(std::memory_order_relaxed) > 1.0f;
    if (blocked)
    {
        inputs.controls.Brake = 1.0f;
        inputs.controls.Throttle = 0.0f;
        inputs.controls.Steering = 0.0f;
        inputs.controls.Horn = 0;
        inputs.controls.Boost = 0;
        inputs.controls.Reserved = 0;
        aids.throttleValue = 0.0f;
    }

    // Player 0's horn fires the weapons of every human car.
    if (PlayerKeys(0).WasPressed(u"HornKey"))
        for (size_t entry = 0; entry < settings->Weapons.size(); ++entry)
            FireWeapon(int32_t(entry));

    PlaceAtFirstCheckpoint(*this);
    PublishControls(*this);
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
