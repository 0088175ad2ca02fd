/*
 * Helpers shared by the race drivers: speed measures, segment geometry for steering and off-course
 * tests, control records, an on-demand obstacle probe box, and the stuck and off-course timers. A
 * driver's step reads the speed, steers at SegmentSteerTarget and may run the probe. It then feeds
 * Watch and WatchCourse, whose true results ask it to plan again, and lets Reverse override the
 * controls it built.
 */
#include "game/ai/krRaceDriving.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/ai/krFastLength.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>

namespace
{
// 150 squared: beyond this distance from the segment, SegmentSteerTarget stops aiming straight at
// its end.
constexpr float kOffSegmentSquared = 22500.0f;
constexpr uint32_t kProbeCollides = krCollisionCategory::kCar | krCollisionCategory::kTram;
constexpr float kProbeReach = 75.0f;
constexpr float kSlowLimit = 4.0f;
constexpr float kRespawnLimit = 10.0f;
constexpr float kReverseLength = 1.5f;
// Off course: this far below it, falling this fast with no wheel on the
// ground, or this far from it (x, y and z): about the width of the road.
constexpr float kBelowCourse = 150.0f;
constexpr float kFallingSpeed = 150.0f;
constexpr float kFarSquared = 400.0f * 400.0f;
} // namespace

float RaceSpeed(const krVertex& velocity)
{
    return std::min(krFastLength(velocity), kRaceSpeedCap);
}

float ExactSpeed(const krVertex& velocity)
{
    return std::sqrt(Dot(velocity, velocity));
}

krVertex AskPosition(krMessageReceiver* entity)
{
    EnterMessageNameOnce<krOrientation>();
    krOrientationData record;
    record.orientation = krQuaternion::Identity;
    if (entity) krSendMessage<krOrientation>(*entity, record);
    return record.position;
}

krNewCar* SeatDriver(krMessageReceiver& driver, krMessageReceiver* car)
{
    krNewCar* seated = AsNewCar(car);
    if (!seated) return nullptr;
    seated->SetDriver(driver.GetEntityId());
    return seated;
}

float PointSegmentDistanceSquared(const krVertex& p, const krVertex& a, const krVertex& d, float& t)
{
    const krVertex e = p - a;
    const float k = Dot(d, e);
    // k is p's projection onto d, scaled by d·d. A zero-length d gives k = 0 and takes this
    // branch, so dd is never divided by.
    if (k <= 0.0f)
    {
        t = 0.0f;
        return e.LengthSquared();
    }
    const float dd = Dot(d, d);
    if (k >= dd)
    {
        t = 1.0f;
        return (e - d).LengthSquared();
    }
    // For a = (0, 0, 0), d = (10, 0, 0) and p = (4, 3, 0): k = 40, dd = 100, t = 0.4, and the
    // result is 9.
    t = k / dd;
    return (e - d * t).LengthSquared();
}

krVertex SegmentSteerTarget(const krVertex& p, const krVertex& a, const krVertex& b)
{
    const krVertex d = b - a;
    float t = 0.0f;
    if (!(PointSegmentDistanceSquared(p, a, d, t) > kOffSegmentSquared)) return {b.x, b.y, b.z, 0.0f};
    const krVertex nearest = a + d * t;
    return (nearest + b) * 0.5f;
}

krCarControls RaceControls(float throttle, float brake, float steering, int32_t gear, uint8_t analog)
{
    EnterMessageNameOnce<krNewCar::krCarInput>();
    krCarControls record{};
    record.Throttle = throttle;
    record.Brake = brake;
    record.Steering = steering;
    std::fill(std::begin(record.AnalogControl), std::end(record.AnalogControl), analog);
    record.Gear = gear;
    return record;
}

void BrakeOnly(krNewCar& car)
{
    // Starting from the car's current controls keeps its throttle, steering and gear as they were.
    krCarControls record = car.Inputs().Controls();
    record.Brake = 1.0f;
    car.TakeControls(record);
}

krRaceProbe::krRaceProbe(krMessageReceiver* receiver) : box(krVertex::One)
{
    box.SetCategoryBits(krCollisionCategory::kProbe);
    box.SetCollideBits(kProbeCollides);
    box.flags |= krGeometry::Query;
    box.Disable();
    box.receiver = receiver;
}

void krRaceProbe::AddTo(krPhysicsWorld* world)
{
    if (world) world->AddGeometry(&box);
}

void krRaceProbe::Remove()
{
    if (box.world) box.world->RemoveGeometry(&box);
}

void krRaceProbe::Run(const krNewCar& car)
{
    // Cleared first, so contact reports only what OnContact saw during this Collide.
    contact = false;
    const krVertex size = car.Settings() ? car.Settings()->ChassisHalfExtents : krVertex::Zero;
    // With chassis half length h, the box spans z from -h - 150 to h: the car plus 150 units along
    // -z.
    box.SetHalfExtents({size.x, size.y, size.z + kProbeReach, 0.0f});
    box.SetOffset({0.0f, 0.0f, -kProbeReach, 0.0f});
    box.SetPosition(car.Body().GetPosition());
    box.SetQuaternion(car.Body().GetQuaternion());
    box.Collide();
}

void krRaceProbe::OnContact(krContact& record, const krMessageReceiver* ownCar)
{
    if (record.otherReceiver != ownCar) contact = true;
    record.createJoint = false;
}

bool krRaceRecovery::Watch(krNewCar& car, float speed, float stuckSpeed, float dt, bool overdue)
{
    // Not slow: both clocks restart, but a reverse already set runs on.
    if (!(speed < stuckSpeed))
    {
        slowTime = 0.0f;
        respawnTime = 0.0f;
        return false;
    }
    bool replan = false;
    slowTime += dt;
    // The respawn and reverse clocks run side by side. At dt 0.1, a car held slow reverses after
    // about 4 s, again about 4 s later, and asks for a respawn once about 10 s have passed.
    if (respawnTime + dt > kRespawnLimit || overdue)
    {
        respawnTime = 0.0f;
        car.AskForRespawn();
        replan = true;
    }
    else
        respawnTime += dt;
    if (slowTime > kSlowLimit)
    {
        slowTime = 0.0f;
        reverseTime = kReverseLength;
        replan = true;
    }
    return replan;
}

bool IsBelowOrFalling(const krNewCar& car, float courseHeight)
{
    // Lying far below is enough on its own; falling also needs every wheel off the ground.
    if (car.Body().GetPosition().y < courseHeight - kBelowCourse) return true;
    bool grounded = false;
    for (const auto& wheel : car.Wheels())
        grounded = grounded || wheel.touched != 0;
    return !grounded && car.Body().GetLinearVelocity().y < -kFallingSpeed;
}

bool IsFarFrom(const krVertex& p, const krVertex& a, const krVertex& b)
{
    float t = 0.0f;
    return PointSegmentDistanceSquared(p, a, b - a, t) > kFarSquared;
}

bool krRaceRecovery::WatchCourse(krNewCar& car, bool offCourse, float dt)
{
    // Any step on course resets the clock, so only 4 s off course in a row brings a respawn, which
    // also restarts every stuck clock.
    offCourseTime = offCourse ? offCourseTime + dt : 0.0f;
    if (!(offCourseTime > kSlowLimit)) return false;
    offCourseTime = 0.0f;
    slowTime = respawnTime = reverseTime = 0.0f;
    car.AskForRespawn();
    return true;
}

bool krRaceRecovery::Reverse(krCarControls& controls, float throttle, float dt)
{
    if (!(reverseTime > 0.0f)) return false;
    // reverseTime may drop below 0 on its last step; the check above then ends the reverse.
    reverseTime -= dt;
    controls.Throttle = throttle;
    controls.Brake = 0.0f;
    controls.Gear = -1;
    controls.Steering = -controls.Steering;
    return true;
}
