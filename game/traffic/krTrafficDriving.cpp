/*
 * Drives the traffic cars each update. DriveCars walks each route's car list, moves the car's
 * target point forward with AdvanceTarget, steers the car a tenth of the way towards that target,
 * then runs its driving state and lets Move integrate speed and position. A car that passes the
 * last point of a route goes onto a successor picked by a linear congruential step of randomState,
 * so the routes' car lists change during the walk. Each car refreshes its hazard flag once every
 * kCheckInterval frames, in the frame matching its checkSlot, by checking the active wrecks.
 */
#include "engine/physics/world/krBody.h"
#include "game/traffic/krTraffic.h"

#include <algorithm>
#include <cmath>

namespace
{
// A target nearer than 20 is passed.
constexpr float kTrafficPassedSquared = 400.0f;
// Each update the new heading is 10% towards the target and 90% the old heading, renormalised, so
// a turn is spread over many frames.
constexpr float kTrafficSteerBlend = 0.1f;
constexpr float kTrafficKeepBlend = 0.9f;
// One 32-bit linear congruential step; the unsigned arithmetic wraps modulo 2^32.
constexpr uint32_t kTrafficRandomMultiplier = 1664525u;
constexpr uint32_t kTrafficRandomIncrement = 1013904223u;
} // namespace

krTrafficRoute* krTraffic::ChooseSuccessor(const krTrafficRoute& route)
{
    if (route.successors.empty()) return nullptr;
    randomState = randomState * kTrafficRandomMultiplier + kTrafficRandomIncrement;
    // The state as a signed number, its magnitude in 64 bits: INT_MIN has one.
    const int64_t signedState = int32_t(randomState);
    const uint64_t magnitude = uint64_t(signedState < 0 ? -signedState : signedState);
    // The magnitude modulo the count picks the successor; for example, three successors and a
    // magnitude of 7 give successors[1].
    return route.successors[size_t(magnitude % route.successors.size())];
}

void krTraffic::AdvanceTarget(krTrafficCar& car)
{
    // Points and routes all within reach of the car would be passed for ever:
    // one round of each is enough, the last target stays.
    const size_t most = network.points.size() + network.routes.size();
    for (size_t steps = 0; car.target && steps < most; ++steps)
    {
        if (DistanceSquared(car.target->position, car.position) >= kTrafficPassedSquared) return;
        if (car.target->next)
        {
            car.target = car.target->next;
            continue;
        }
        krTrafficRoute* onto = ChooseSuccessor(*car.route);
        if (!onto)
        {
            car.target = nullptr;
            return;
        }
        // The car enters the new route at its first point, so it goes to the front of that route's
        // list; DriveCars has already saved the old next car, so its walk of the old list goes on.
        car.route->Unlink(&car);
        onto->Prepend(&car);
        car.route = onto;
        car.target = onto->first;
    }
}

bool krTraffic::CheckHazard(const krTrafficCar& car, const std::vector<Viewer>& viewers) const
{
    // Only a car that a player camera sees can get a hazard; an unseen car never brakes for
    // wrecks.
    if (!Sees(viewers, car.position)) return false;
    // Any active wreck closer than 500 (250000 squared) is a hazard.
    for (const krTrafficWreck* wreck = activeHead; wreck; wreck = wreck->next)
        if (DistanceSquared(wreck->body->GetPosition(), car.position) < kNearDistanceSquared) return true;
    return false;
}

void krTraffic::RunState(krTrafficCar& car, bool blocked, float dt) const
{
    const float cruise = car.cruiseSpeed;
    const float speed = car.speed;
    switch (car.state)
    {
    case kTrafficStopped:
        car.speed = car.acceleration = 0.0f;
        if (!car.hazard) car.state = kTrafficStarting;
        break;
    case kTrafficStarting:
        // Starting lasts one update: it only chooses between Following and Cruising.
        car.state = blocked ? kTrafficFollowing : kTrafficCruising;
        break;
    case kTrafficCruising:
    {
        const float difference = cruise - speed;
        // Within 5% of cruise, the whole difference becomes the acceleration; otherwise the car
        // speeds up at 10% or slows at 50% of cruise per second. For example, cruise 200 and speed
        // 100 give a difference of 100, which is not under 10, so the acceleration is 20.
        if (std::fabs(difference) < 0.05f * cruise)
            car.acceleration = difference;
        else
            car.acceleration = difference > 0.0f ? 0.1f * cruise : -0.5f * cruise;
        if (car.hazard)
            car.state = kTrafficBraking;
        else if (blocked)
            car.state = kTrafficFollowing;
        break;
    }
    case kTrafficFollowing:
        // Following sets the speed itself: 90% of the next car's speed within 200, 99% within 400,
        // and unchanged farther out.
        if (const krTrafficCar* ahead = car.next)
        {
            car.acceleration = 0.0f;
            const float distance = (ahead->position - car.position).Length();
            if (distance < 0.5f * kFollowDistance)
                car.speed = ahead->speed * 0.9f;
            else if (distance < kFollowDistance)
                car.speed = ahead->speed * 0.99f;
        }
        if (car.hazard)
            car.state = kTrafficBraking;
        else if (!blocked)
            car.state = kTrafficCruising;
        break;
    case kTrafficBraking:
        // The deceleration is capped both at half cruise per second and at what stops the car in
        // this step, so speed reaches 0 without going negative.
        if (speed > 0.0f) car.acceleration = std::max(-speed / dt, -0.5f * cruise);
        // In double: the float product would round up past speeds it is below.
        if (double(cruise) * 0.001 > double(speed)) car.state = kTrafficStopped;
        break;
    default:
        break;
    }
}

void krTraffic::Move(krTrafficCar& car, float dt) const
{
    // The speed changes first, so the position step uses the new speed.
    car.speed += car.acceleration * dt;
    car.position = car.position + car.direction * car.speed * dt;
    const float circumference = models.empty() ? 0.0f : models[size_t(car.model)].wheelCircumference;
    // The wheel turns by the distance driven over the circumference, negative for forward motion;
    // for example, speed 200, circumference 10 and dt 0.1 give 2 turns, which is 4π radians.
    if (circumference != 0.0f) car.wheelAngle -= kTrafficTwoPi * car.speed / circumference * dt;
    car.transform = TrafficCarTransform(car.position, car.direction);
    if (car.geometry) car.geometry->SetTransform(car.transform);
}

void krTraffic::DriveCars(float dt)
{
    const std::vector<Viewer> viewers = Viewers();
    for (krTrafficRoute& route : network.routes)
        for (krTrafficCar *car = route.carsHead, *following = nullptr; car; car = following)
        {
            // The next car is saved first because AdvanceTarget can move this car to the front of
            // another route, which rewrites car->next.
            following = car->next;
            AdvanceTarget(*car);
            if (car->target)
            {
                const krVertex towards = (car->target->position - car->position).Normalized();
                car->direction =
                    (towards * kTrafficSteerBlend + car->direction * kTrafficKeepBlend).Normalized();
            }
            const bool blocked = car->next && DistanceSquared(car->next->position, car->position) <
                                                  kFollowDistance * kFollowDistance;
            // checkSlot spreads the hazard checks over the interval; for example, slot 3 checks at
            // frames 3, 13 and 23.
            if (frameCount % kCheckInterval == car->checkSlot)
                car->hazard = CheckHazard(*car, viewers) ? 1 : 0;
            RunState(*car, blocked, dt);
            Move(*car, dt);
        }
}
