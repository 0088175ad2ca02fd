// The human driver's controls: once per input step the player's key bindings
// become a record of controls, which the driver hands the car as its
// player's.
#include "game/ai/krHumanDriver.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
constexpr int32_t kPlayerSlots = 4;
// Rolling the other way faster than this, a drive key brakes.
constexpr float kBrakeInsteadSpeed = 5.0f;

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

} // namespace

void krHumanDriver::DriveCar(krNewCar& car, const krHumanInputData& step)
{
    // Only a human driver's binding gives a car a player slot to read.
    const int32_t player = car.Crew().PlayerIndex();
    if (player < 0 || player >= kPlayerSlots) return;
    car.PassInputToLaunchedOccupant(step);

    // The keys change what the car drove with so far.
    krCarControls controls = car.Inputs().Controls();
    if (step.enabled && car.Condition().Health() != 0.0f)
    {
        controls.Throttle = 0.0f;
        controls.Brake = 0.0f;
        controls.Steering = 0.0f;
        controls.Handbrake = 0;
        controls.Boost = 0;
        controls.Horn = 0;
        // Locked input reads no key; the car blocks the record.
        if (!car.Inputs().InputLocked())
        {
            const krPlayerKeys& keys = playerKeys_.Of(player);
            const int32_t seat = step.seat;
            krCarOccupant* figure =
                seat >= 0 && seat < kPlayerSlots ? OccupantOf(car.Crew().Seats()[seat]) : nullptr;
            if (seat == 0) ReadDriverKeys(car, controls, keys, drivingOptions_.Get(game_.GetSettings()));
            if (car.GameType() == krGameTypeStuntman && figure && keys.WasPressed(krPlayerKey::CarJump))
                figure->ExtraJump();
        }
    }
    car.TakeControls(controls, krNewCar::krControlsFrom::Player);
}
