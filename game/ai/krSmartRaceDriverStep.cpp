// One step of the smart race driver: the speed profile, the node pair on the
// car's racing path, the steer target, the probe, steering by the behaviours,
// speed, boost, the finished and hit rules, handing the controls over and
// advancing along the path.
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>

namespace
{
// Farther than about 31 units from the first local player the car catches up:
// harder throttle, the same corner and top limits. Limits of twice these,
// beyond the measured speed's cap, would never let it brake for a corner.
constexpr float kCatchUpDistanceSquared = 1000.0f;
constexpr float kCatchUpThrottle = 2.0f;
constexpr float kTop = 833.3333f;
constexpr float kCorner = 347.2222f;
// A target beyond full lock is turned to below this speed: faster, the car
// at full lock held the corner speed and never came round.
constexpr float kTurnBackSpeed = 150.0f;
constexpr float kSmartStuckSpeed = 85.0f;
constexpr float kSegmentLimit = 4.0f;
constexpr float kSmartProbeSpeed = 200.0f;
constexpr float kSmartProbeSpeedScale = 0.27f;
constexpr float kBoostThrottle = 0.7f;
constexpr float kBoostSteering = 0.4f;
constexpr float kBoostDelay = 0.2f;
constexpr float kWobble = 0.5f;
constexpr float kNoNode = 1e18f;

float HorizontalDistanceSquared(const krVertex& a, const krVertex& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

int32_t krSmartRaceDriver::NextOf(int32_t node) const
{
    if (!path || node < 0 || size_t(node) >= path->size()) return -1;
    const krCarPathNode* next = krCarPath::GetNextNode((*path)[size_t(node)], *path, 0);
    return next ? int32_t(next - path->data()) : -1;
}

bool krSmartRaceDriver::ChooseNodes(const krNewCar& car)
{
    // The nodes index the path they were chosen on; a new path or a path
    // that lost them needs a new pair.
    if (path != car.Race().LastCheckpoint().nodes || !path ||
        size_t(std::max(currentNode, nextNode)) >= path->size())
        currentNode = nextNode = -1;
    path = car.Race().LastCheckpoint().nodes;
    const krVertex position = car.Body().GetPosition();
    krVertex reference;
    // Just put back on the path, a point far ahead would pick a node near the
    // gate and the car would cut across to it, off the road.
    if (currentNode < 0 && !chooseAtCar)
        reference = ReferencePoint(position, car.Body().GetQuaternion());
    else if (nextNode < 0 || replan)
        reference = position;
    else
        return true;
    segmentTime = 0.0f;
    replan = chooseAtCar = false;
    currentNode = nextNode = -1;
    if (!path) return false;
    float best = kNoNode;
    for (size_t i = 0; i < path->size(); ++i)
    {
        if (NextOf(int32_t(i)) < 0) continue;
        const float distance = HorizontalDistanceSquared((*path)[i].position, reference);
        if (distance < best)
        {
            best = distance;
            currentNode = int32_t(i);
        }
    }
    // A path where no node leads on offers nothing to drive.
    if (currentNode < 0) return false;
    nextNode = NextOf(currentNode);
    return true;
}

void krSmartRaceDriver::OnUpdate(const krUpdateData& step)
{
    krNewCar* car = GetNewCar();
    if (!IsEnabled() || !car || car->Condition().Health() == 0.0f || car->Condition().Destroyed()) return;
    const float dt = step.stepTime;
    const krVertex position = car->Body().GetPosition();
    const float speed = RaceSpeed(car->Body().GetLinearVelocity());
    if (!ChooseNodes(*car)) return;

    const krVertex& from = (*path)[size_t(currentNode)].position;
    const krVertex& to = (*path)[size_t(nextNode)].position;
    steerTarget = SegmentSteerTarget(position, from, to);

    const float probeSpeed = kSmartProbeSpeedScale * ExactSpeed(car->Body().GetLinearVelocity());
    if (probeSpeed < kSmartProbeSpeed && RandomInt() % 6 == 0) probe.Run(*car);
    if (!(probeSpeed < kSmartProbeSpeed)) probe.contact = false;

    krCarControls record = Drive(*car, speed, dt);
    car->TakeControls(record, krNewCar::krControlsFrom::RaceDriver);
    Advance(position, speed, dt);
}

krCarControls krSmartRaceDriver::Drive(krNewCar& car, float speed, float dt)
{
    const krVertex position = car.Body().GetPosition();
    // The speed profile: catching up while away from the first local player.
    // The last of the AI values the rush mode gives the car: its difficulty.
    throttleFactor = car.Crew().AiValues()[2];
    const krRunningGame& game = Game();
    const krNewCar* leader = game.GetPlayerSlotCount() > 0 ? AsNewCar(game.GetPlayerCar(0)) : nullptr;
    if (leader && DistanceSquared(position, leader->Body().GetPosition()) > kCatchUpDistanceSquared &&
        !car.PlayerWithinReach())
        throttleFactor = kCatchUpThrottle;

    krSteeringBehaviours* steering = GetSteering();
    krVertex force;
    if (steering)
    {
        steering->seekTarget = steerTarget;
        force = steering->Calculate();
    }
    const krVertex toCar{0.0f, 0.0f, 0.0f, 0.0f};
    const float steer = car.SteerTowards(toCar - force.Normalized());
    const float a = std::abs(car.SteerTowards(toCar - (steerTarget - position).Normalized()));
    krCarControls record = RaceControls(0.0f, 0.0f, std::clamp(steer, -1.0f, 1.0f), 0);

    if (recovery.Watch(car, speed, kSmartStuckSpeed, dt, segmentTime > kSegmentLimit)) replan = true;
    const float height =
        std::min((*path)[size_t(currentNode)].position.y, (*path)[size_t(nextNode)].position.y);
    if (recovery.WatchCourse(car, IsBelowOrFalling(car, height) || IsAwayFromPath(position), dt))
        replan = true;
    if (!recovery.Reverse(record, std::max(throttleFactor, 1.0f), dt))
    {
        record.Gear = car.GetBestGear(car.ForwardSpeed());
        if (a > 1.0f && speed > kTurnBackSpeed)
            record.Brake = std::clamp(a - 1.0f, 0.0f, 1.0f);
        else if (speed < kTop)
        {
            if (speed > kCorner)
            {
                record.Throttle = std::clamp(1.0f - 4.0f * a, 0.0f, 1.0f) * throttleFactor;
                record.Brake = std::clamp(a - 0.25f, 0.0f, 1.0f);
            }
            else
                record.Throttle = std::max(throttleFactor, 1.0f);
        }
        else
            record.Brake = std::clamp(0.5f * a, 0.0f, 1.0f);
    }

    // Boost from the step after the conditions have held for 0.2 s.
    if (record.Throttle >= kBoostThrottle && record.Gear > 0 && record.Steering > -kBoostSteering &&
        record.Steering < kBoostSteering && car.AllGrounded())
    {
        record.Boost = boostTime > kBoostDelay ? 1 : 0;
        boostTime += dt;
    }
    else
        boostTime = 0.0f;

    if (car.Race().Finished()) record.Throttle *= 0.5f;

    if (car.BumpTime() > 0.0f)
    {
        // Drawn once a wobble.
        if (wobbleSteer == 0.0f) wobbleSteer = RandomInt() % 2 == 0 ? -kWobble : kWobble;
        record.Steering = std::clamp(record.Steering + wobbleSteer, -1.0f, 1.0f);
    }
    else
        wobbleSteer = 0.0f;
    return record;
}

bool krSmartRaceDriver::IsAwayFromPath(const krVertex& position) const
{
    // Most steps the car is near its own segment.
    if (!IsFarFrom(position, (*path)[size_t(currentNode)].position, (*path)[size_t(nextNode)].position))
        return false;
    for (size_t i = 0; i < path->size(); ++i)
    {
        const int32_t next = NextOf(int32_t(i));
        if (next >= 0 && !IsFarFrom(position, (*path)[i].position, (*path)[size_t(next)].position))
            return false;
    }
    return true;
}

void krSmartRaceDriver::Advance(const krVertex& position, float speed, float dt)
{
    segmentTime += dt;
    const float reach = 0.5f * speed + 50.0f;
    if (!(HorizontalDistanceSquared(position, (*path)[size_t(nextNode)].position) < reach * reach)) return;
    const int32_t after = NextOf(nextNode);
    if (after < 0)
    {
        // The end of an open path: the next step chooses again.
        replan = true;
        return;
    }
    segmentTime = 0.0f;
    currentNode = nextNode;
    nextNode = after;
}
