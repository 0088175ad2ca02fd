// One step of the race driver: the stunt drive, waiting out of action,
// planning, the point to steer at, speed, advancing along the path or the net,
// and the item.
#include "engine/core/math/krRandom.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>

namespace
{
// 2000 km/h in units a second: the stunt driver is thrown out above it.
constexpr double kLaunchSpeed = 555.5555555555555;
// Seconds out of action before the driver starts over from the nearest node.
constexpr float kWaitLimit = 5.0f;
constexpr float kRaceProbeSpeed = 100.0f;
constexpr float kRoamStuckSpeed = 35.0f;
constexpr float kPathStuckSpeed = 85.0f;
// Corner and top speed limits, and the lower ones after a probe contact.
constexpr float kCornerLimit = 208.33333f;
constexpr float kTopLimit = 833.3333f;
constexpr float kBlockedCornerLimit = 52.083332f;
constexpr float kBlockedTopLimit = 104.166664f;
// The last node of a path is reached within 50 units.
constexpr float kLastNodeReachSquared = 2500.0f;
} // namespace

// The steps run in a fixed order: stunt, out of action, replanning, the path's end, steer target,
// course watch, controls, then advancing and the item. A disabled driver, a missing net or car, or
// zero health gets no controls at all.
void krNewRaceDriver::OnUpdate(const krUpdateData& step)
{
    krNewCar* car = GetNewCar();
    if (!IsEnabled() || !net || !car || car->Condition().Health() == 0.0f) return;
    const float dt = step.stepTime;
    if (CurrentGameType(Game()) == krGameTypeStuntman)
    {
        DriveStunt(*car);
        return;
    }
    if (car->Condition().Destroyed() || car->Condition().Dead())
    {
        // waitTime is cleared only once the car is back in action, so past 5 seconds the respawn
        // reset repeats every step until then.
        waitTime += dt;
        if (waitTime > kWaitLimit)
        {
            OnRespawn();
            replan = true;
        }
        return;
    }
    waitTime = 0.0f;

    const krVertex position = car->Body().GetPosition();
    if (freeRoam && replan)
    {
        currentNode = NearestNode(position);
        nextNode = currentNode ? currentNode->PickRandomLinkExcept(nullptr) : nullptr;
        replan = false;
    }
    else if (!freeRoam && replan && !targets.empty())
    {
        // A nearest target that is gone or no checkpoint plans nothing.
        if (PlanTo(NearestTarget(position), position)) replan = false;
    }
    // At or past the path's end pathIndex steps back one: a 4-node path at index 3 goes back to 2
    // and keeps driving the last segment; at index 0 with fewer than 2 nodes it falls below 0 and
    // the car only brakes.
    if (!freeRoam && pathIndex + 1 >= int32_t(path.size()))
    {
        --pathIndex;
        if (pathIndex < 0)
        {
            BrakeOnly(*car);
            return;
        }
    }
    const float speed = RaceSpeed(car->Body().GetLinearVelocity());
    if (path.empty()) freeRoam = true;
    bool braking = true;
    if (!ChooseSteerTarget(*car, position, dt, braking)) return;
    WatchCourse(*car, dt);
    car->TakeControls(ControlSpeed(*car, speed, braking, dt));
    // The item is used only on a step where Advance answers true.
    if (Advance(position, speed)) UseItem(*car, dt);
}

void krNewRaceDriver::DriveStunt(krNewCar& car)
{
    car.TakeControls(RaceControls(1.0f, 0.0f, 0.0f, car.GetBestGear(car.ForwardSpeed()), 0));
    if (!(double(ExactSpeed(car.Body().GetLinearVelocity())) > kLaunchSpeed)) return;
    // Thrown again in every fast step, as designed.
    if (auto* figure = dynamic_cast<krCarOccupant*>(car.Crew().Seats()[0]))
        figure->Launch(figure->GetSeatTransform());
}

bool krNewRaceDriver::ChooseSteerTarget(krNewCar& car, const krVertex& position, float dt, bool& braking)
{
    braking = true;
    if (freeRoam)
    {
        // Roaming always drives with the normal speed limits, since ControlSpeed reads this flag.
        probe.contact = false;
        if (!currentNode)
        {
            currentNode = NearestNode(position);
            nextNode = currentNode ? currentNode->PickRandomLinkExcept(nullptr) : nullptr;
        }
        // A net without nodes gives nothing to drive.
        if (!currentNode || !nextNode) return false;
        steerTarget = SegmentSteerTarget(position, currentNode->Position, nextNode->Position);
        // Hunt runs last: a hunted car in range replaces the segment target, and unless hunting is
        // on hold the target is raised 20 units.
        Hunt(position, dt);
        return true;
    }
    const int32_t count = int32_t(path.size());
    if (pathIndex + 1 < count)
    {
        // A pathIndex below 0 that OnUpdate let through, e.g. -2 on a 5-node path, restarts at the
        // first segment.
        pathIndex = std::max(pathIndex, 0);
        if (count == 1)
        {
            BrakeOnly(car);
            return false;
        }
        const krNetNode& from = *path[size_t(pathIndex)];
        const krNetNode& to = *path[size_t(pathIndex) + 1];
        braking = from.Enabled || to.Enabled;
        steerTarget = SegmentSteerTarget(position, from.Position, to.Position);
    }
    // Beyond the path the last steer target stands.
    if (ExactSpeed(car.Body().GetLinearVelocity()) < kRaceProbeSpeed && RandomInt() % 6 == 0) probe.Run(car);
    return true;
}

krCarControls krNewRaceDriver::ControlSpeed(krNewCar& car, float speed, bool braking, float dt)
{
    const krVertex position = car.Body().GetPosition();
    // The car's steering answer for the unit direction from the steer target to the car; its size
    // a sets the corner throttle and brake.
    const float raw = car.SteerTowards((position - steerTarget).Normalized());
    const float a = std::abs(raw);
    if (recovery.Watch(car, speed, freeRoam ? kRoamStuckSpeed : kPathStuckSpeed, dt)) replan = true;
    const float corner = probe.contact ? kBlockedCornerLimit : kCornerLimit;
    const float top = probe.contact ? kBlockedTopLimit : kTopLimit;

    krCarControls record = RaceControls(0.0f, 0.0f, std::clamp(raw, -1.0f, 1.0f), 0);
    if (recovery.Reverse(record, 1.0f, dt)) return record;
    record.Gear = car.GetBestGear(car.ForwardSpeed());
    // Under the top limit full throttle, unless corner braking applies: a = 0.1 gives throttle 0.2
    // and no brake, a = 0.5 no throttle and brake 0.75; at or above the top limit only the brake,
    // 0.5 × a.
    if (speed < top)
    {
        if (braking && speed > corner)
        {
            record.Throttle = std::clamp(1.0f - 8.0f * a, 0.0f, 1.0f);
            record.Brake = std::clamp(3.0f * (a - 0.25f), 0.0f, 1.0f);
        }
        else
            record.Throttle = 1.0f;
    }
    else
        record.Brake = std::clamp(0.5f * a, 0.0f, 1.0f);
    return record;
}

void krNewRaceDriver::WatchCourse(krNewCar& car, float dt)
{
    // Roaming watches the current node pair, a path its segment at pathIndex; with no segment the
    // car counts as on course.
    const krNetNode* from = freeRoam ? currentNode : nullptr;
    const krNetNode* to = freeRoam ? nextNode : nullptr;
    if (!freeRoam && pathIndex >= 0 && size_t(pathIndex) + 1 < path.size())
    {
        from = path[size_t(pathIndex)];
        to = path[size_t(pathIndex) + 1];
    }
    const krVertex position = car.Body().GetPosition();
    const bool offCourse = from && to &&
                           (IsBelowOrFalling(car, std::min(from->Position.y, to->Position.y)) ||
                            IsFarFrom(position, from->Position, to->Position));
    if (recovery.WatchCourse(car, offCourse, dt)) replan = true;
}

bool krNewRaceDriver::Advance(const krVertex& position, float speed)
{
    if (freeRoam)
    {
        // A node counts as reached within 0.5 × speed + 100 units, 200 at speed 200; nextNode is
        // non-null here, since ChooseSteerTarget ended the step otherwise.
        const float reach = 0.5f * speed + 100.0f;
        if (DistanceSquared(position, nextNode->Position) < reach * reach)
        {
            krNetNode* after = nextNode->PickRandomLinkExcept(currentNode);
            currentNode = nextNode;
            nextNode = after;
        }
        return true;
    }
    const int32_t count = int32_t(path.size());
    if (count < 2) return false;
    if (pathIndex < 0 || pathIndex + 1 >= count) return true;
    const float distance = DistanceSquared(position, path[size_t(pathIndex) + 1]->Position);
    const float reach = 0.5f * speed + 50.0f;
    // The path's last node must be reached within 50 units, earlier ones within 0.5 × speed + 50,
    // 100 units at speed 100.
    const bool reached = pathIndex == count - 2 ? distance < kLastNodeReachSquared : distance < reach * reach;
    // Otherwise the driver steps back when the next node, less 2.55 × speed, is farther than the
    // previous one: at speed 0, next 300 away and previous 200 away, pathIndex drops.
    if (reached)
        ++pathIndex;
    else if (pathIndex > 0 && std::sqrt(distance) - 2.55f * speed >
                                  std::sqrt(DistanceSquared(position, path[size_t(pathIndex) - 1]->Position)))
        --pathIndex;
    return true;
}

void krNewRaceDriver::UseItem(krNewCar& car, float dt)
{
    // A negative Weapon() skips the item and stops its clock too.
    if (car.Weapon() < 0) return;
    if (itemTime < 0.0f)
    {
        car.UseItem(car.Weapon());
        itemTime = RandomFloat(kItemPauseMin, kItemPauseMax);
    }
    itemTime -= dt;
}
