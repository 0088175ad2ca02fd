// Following the planned path and turning the steering force into controls.
#include "game/ai/krAIDriver.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>

namespace
{
// A preset route is taken when it starts nearer than this.
constexpr float kRouteReach = 350.0f;
// 300 units: the waypoint rule's reach, squared.
constexpr float kWaypointReachSquared = 90000.0f;
constexpr float kIdleForce = 10.0f;
constexpr float kDecisionHold = 0.2f;
constexpr float kFlipHold = 1.0f;
constexpr float kStuckSpeed = 2.0f;
constexpr float kFirstFlip = 0.5f;
constexpr float kRespawnAfter = 3.0f;
} // namespace

// Counts the replan timer down every call, and rebuilds the path only when a replan was asked for
// and the timer has run out. The preset route wins when its first node lies within kRouteReach;
// otherwise the path finder plans from the net node nearest the car to targetPosition; with no net
// nodes the path is emptied.
void krAIDriver::FollowPath(const krNewCar& car, float dt)
{
    replanTimer -= dt;
    const krVertex position = car.Body().GetPosition();
    if (replan && replanTimer <= 0.0f)
    {
        if (!route.empty() && krFastLength(route.front()->Position - position) < kRouteReach)
            path = route;
        else if (carNet && carNet->Nodes.GetCount() > 0)
            pathFinder->FindPathToPoint(targetPosition,
                                        &carNet->Nodes[uint32_t(carNet->FindNearestNode(position))], path);
        else
            path.clear();
        replan = false;
        // Following starts at index 1, so a path of one node gives no waypoint, and the next
        // rebuild waits kRethinkTime.
        pathIndex = 1;
        replanTimer = kRethinkTime;
    }
    const int32_t count = int32_t(path.size());
    // With no node at pathIndex, waypoint keeps its last value.
    if (pathIndex >= count) return;
    // Stepping needs a next node, so the last node is never stepped past or away from.
    if (pathIndex + 1 < count)
    {
        const float here = DistanceSquared(path[size_t(pathIndex)]->Position, position);
        if (here < kWaypointReachSquared)
        {
            // Inside 300 units of the waypoint, advance when the next node is not much farther.
            // Example: here 40000 (200 units), next 90000 (300 units), and 90000 < 130000, so the
            // index advances.
            if (DistanceSquared(path[size_t(pathIndex) + 1]->Position, position) <
                here + kWaypointReachSquared)
                ++pathIndex;
        }
        else if (pathIndex >= 1 && DistanceSquared(path[size_t(pathIndex) - 1]->Position, position) <
                                       here + kWaypointReachSquared)
        {
            // Far from the waypoint, fall back to the previous node when it is nearer by the same
            // margin; the guard stops at index 0.
            --pathIndex;
        }
    }
    waypoint = path[size_t(pathIndex)]->Position;
}

void krAIDriver::LeaveStuck(krNewCar& car)
{
    driveMode = Forward;
    car.AskForRespawn();
    // A new path is planned once the replan timer allows it.
    replan = true;
    switchTimer = 0.0f;
    stuckTime = 0.0f;
    stuckTotal = 0.0f;
    stuckAllowance = 0.0f;
}

// Turns a steering force into car controls. Its direction is taken against the car's axes, its
// length (as a share of the steering's maxForce) sets the throttle, and a small mode machine picks
// Idle, Forward or Reverse, with flips and a respawn when the car stays slow.
krCarControls krAIDriver::DriveWithForce(const krVertex& force, krNewCar& car, float dt)
{
    const krMatrix33 rotation = car.Body().GetRotation();
    const float size = krFastLength(force);
    // The fallback direction only avoids dividing by zero; a zero force is idle anyway.
    const krVertex direction = size == 0.0f ? krVertex{0.0f, 0.0f, -1.0f, 0.0f} : force * (1.0f / size);
    const float lateral = Dot(direction, rotation.GetColumn(0));
    // Against the backward axis: forward is below 0.
    const float backward = Dot(direction, rotation.GetColumn(2));

    if (size < kIdleForce)
    {
        driveMode = Idle;
        stuckTime = 0.0f;
        stuckTotal = 0.0f;
        stuckAllowance = 0.0f;
        // After idling, the next forward or reverse choice waits kDecisionHold.
        switchTimer = kDecisionHold;
    }
    else if (switchTimer <= 0.0f)
    {
        // A sideways force reverses: kept as designed.
        driveMode = backward <= -0.2f ? Forward : Reverse;
        stuckAllowance = 0.0f;
        switchTimer = kDecisionHold;
    }
    else if (stuckTotal > kRespawnAfter)
    {
        // stuckTotal survives flips, so this fires after kRespawnAfter seconds of unbroken
        // slowness.
        LeaveStuck(car);
    }
    else if (stuckTime > kFirstFlip + stuckAllowance)
    {
        // Each flip within one decision period needs 0.5 s more stuck time than the last; a new
        // decision resets this.
        stuckAllowance += 0.5f;
        switchTimer = kFlipHold;
        driveMode = -driveMode;
        stuckTime = 0.0f;
    }

    krCarControls out{};
    out.AnalogControl[0] = out.AnalogControl[1] = out.AnalogControl[2] = 1;
    const float speed = car.ForwardSpeed();
    const krSteeringBehaviours* steering = GetSteering();
    const float maxForce = steering ? steering->maxForce : krSteeringBehaviours::kMaxForce;
    // Example: a force of half maxForce gives throttle 0.5.
    const float throttle = std::min(size / maxForce, 1.0f);
    bool fullSpeed = false;
    if (driveMode == Forward)
    {
        out.Steering = std::clamp(-lateral, -1.0f, 1.0f);
        out.Gear = car.GetBestGear(speed);
        // Rolling backward faster than 5 while driving forward brakes hard instead of
        // accelerating.
        if (speed < -5.0f)
        {
            out.Brake = 1.0f;
            out.Handbrake = 1;
        }
        else
        {
            out.Throttle = throttle;
            // Only above speed 300 does a sharp turn brake, by the turn's size; lateral 0.8 gives
            // brake 0.8 on top of the throttle.
            out.Brake = speed > 300.0f && std::abs(lateral) > 0.7f ? std::abs(lateral) : 0.0f;
            fullSpeed = throttle == 1.0f && std::abs(lateral) < 0.4f;
        }
    }
    else if (driveMode == Reverse)
    {
        // Reversing steers with lateral's own sign, the opposite of Forward.
        out.Steering = std::clamp(lateral, -1.0f, 1.0f);
        out.Gear = -1;
        if (speed > 5.0f)
        {
            out.Brake = 1.0f;
            out.Handbrake = 1;
        }
        else
        {
            out.Throttle = throttle;
        }
    }
    // The boost flag once more than 0.2 s of straight full throttle lie behind.
    out.Boost = fullSpeed && fullSpeedTime > 0.2f ? 1 : 0;
    fullSpeedTime = fullSpeed ? fullSpeedTime + dt : 0.0f;

    // Stops just below zero rather than counting further down.
    if (switchTimer >= 0.0f) switchTimer -= dt;
    // Stuck time is measured on the body's full velocity, not ForwardSpeed, and never while idle.
    if (krFastLength(car.Body().GetLinearVelocity()) <= kStuckSpeed && driveMode != Idle)
    {
        stuckTime += dt;
        stuckTotal += dt;
    }
    else
    {
        stuckTime = 0.0f;
        stuckTotal = 0.0f;
    }
    return out;
}
