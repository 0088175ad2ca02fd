/*
 * Sets up the steering sensors and sums the enabled behaviours into one force each step. The
 * constructor sizes a sensor box ahead of the car and three feeler rays. It marks them as disabled
 * queries reported to this object and adds them to the physics world through the scene. Each
 * Calculate looks the car up by id, records it for the collision handlers, sometimes re-collides
 * the sensors, then adds each enabled behaviour's weighted force in priority order until the
 * budget runs out. Obstacle avoidance reads the record that the handlers fill under the lock.
 */
#include "game/ai/krSteeringBehaviours.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "game/ai/krDriver.h"
#include "game/ai/krFastLength.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

namespace
{

// Car-space directions: straight ahead along -z, and two rays angled half a unit sideways per unit
// ahead, about 27 degrees off the axis once normalized.
constexpr krVertex kFeelerDirections[3] = {
    {0.0f, 0.0f, -1.0f, 0.0f}, {0.5f, 0.0f, -1.0f, 0.0f}, {-0.5f, 0.0f, -1.0f, 0.0f}};

// Set up as the sensors are: a query that the world's passes pair with static
// geometry too, told to this object, out of the collision passes until enabled.
void SetUpSensor(krGeometry& geometry, uint32_t collides, krMessageReceiver* receiver)
{
    geometry.SetCategoryBits(krSteeringBehaviours::kSensorCategory);
    geometry.SetCollideBits(collides);
    geometry.receiver = receiver;
    geometry.flags |= krGeometry::Query;
    // Starts disabled; ObstacleAvoidanceOn is what enables the box.
    geometry.Disable();
}

} // namespace

krSteeringBehaviours::krSteeringBehaviours(krDriver* owner, int32_t mode)
    : driver(owner), carId(owner ? owner->carId : 0), combinationMode(mode), sensorBox(krVertex::One)
{
    const krNewCar* car = GetCar();
    const krVertex size = car && car->Settings() ? car->Settings()->ChassisHalfExtents : krVertex::Zero;
    // Starting size only, with zero extents when the car or its settings are missing.
    // RefreshSensors resizes and moves the box before each collide.
    sensorBox.SetHalfExtents({size.x + 20.0f, size.y + 15.0f, size.z + 150.0f, 0.0f});
    sensorBox.SetOffset({0.0f, 0.0f, -155.0f, 0.0f});
    SetUpSensor(sensorBox, kSensorCollides, this);
    SendToWorld(sensorBox);
    for (size_t i = 0; i < feelers.size(); ++i)
    {
        Feeler& feeler = feelers[i];
        feeler.localDirection = kFeelerDirections[i];
        // One ray per entry of kFeelerDirections; both have three entries.
        feeler.ray = std::make_unique<krRayGeometry>(kFeelerLength);
        feeler.ray->SetParams(true, true);
        SetUpSensor(*feeler.ray, kFeelerCollides, this);
        SendToWorld(*feeler.ray);
    }
}

krSteeringBehaviours::~krSteeringBehaviours()
{
    // Disables the box only if avoidance was on, then clears every slot.
    ObstacleAvoidanceOff();
    on.fill(false);
}

void krSteeringBehaviours::SendToWorld(krGeometry& geometry) const
{
    krScene* scene = driver ? driver->GetOwnerScene() : nullptr;
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    // Without a scene or its receiver, the geometry never reaches the world.
    if (!owner) return;
    krGeometryMessageData add{&geometry};
    krSendMessage<krGeometryAdd>(*owner, add);
}

krNewCar* krSteeringBehaviours::GetCar() const
{
    // The car is looked up by id each time, so a car gone from the scene gives null.
    return driver ? FindCar(driver->GetOwnerScene(), carId) : nullptr;
}

void krSteeringBehaviours::ObstacleAvoidanceOn()
{
    // The early return means Enable runs only on the change from off to on.
    if (on[ObstacleAvoid]) return;
    on[ObstacleAvoid] = true;
    sensorBox.Enable();
}

void krSteeringBehaviours::ObstacleAvoidanceOff()
{
    if (!on[ObstacleAvoid]) return;
    on[ObstacleAvoid] = false;
    sensorBox.Disable();
}

void krSteeringBehaviours::RecordCar(const krNewCar& car)
{
    // The position is read before locking, so the lock covers only the two fields that the
    // collision workers compare with.
    const krVertex position = car.Body().GetPosition();
    os::SpinLockGuard guard(lock_);
    carPosition_ = position;
    carReceiver_ = &car;
}

krVertex krSteeringBehaviours::Calculate()
{
    krNewCar* car = GetCar();
    if (car) RecordCar(*car);
    // The sensors re-collide only when the random draw is a multiple of six and a car exists.
    if (RandomInt() % 6 == 0 && car) RefreshSensors(*car);
    steeringForce = krVertex::Zero;
    // Read before the car check, so the display mode stays current even without a car.
    showMode = (driver ? driver->Services() : NoRunningGame()).GetSettings().Get(u"ShowSteer").GetInt(0);
    if (!driver || !car) return steeringForce;
    const krVertex position = car->Body().GetPosition();
    const krMatrix33 rotation = car->Body().GetRotation();
    velocity = car->Body().GetLinearVelocity();
    // Highest priority first; flee, wall avoidance and corner braking are never on.
    for (Behaviour behaviour : {WallAvoid, CornerBraking, ObstacleAvoid, Seek, Flee, Pursuit})
    {
        if (!on[behaviour]) continue;
        krVertex force;
        // Only these three behaviours set a force. The weights double obstacle avoidance.
        if (behaviour == ObstacleAvoid) force = AvoidObstacle(position, rotation);
        if (behaviour == Seek) force = SeekTo(seekTarget, position);
        if (behaviour == Pursuit) force = PursueEvader(position);
        // Once the budget is spent, the remaining behaviours and the clearing of feeler hits are
        // skipped.
        if (!AccumulateForce(force * weights[behaviour])) return steeringForce;
    }
    ClearFeelerHits();
    return steeringForce;
}

bool krSteeringBehaviours::AccumulateForce(const krVertex& f)
{
    // With maxForce 1200 and a sum of length 1000, remaining is 200. A force of length 500 is
    // scaled down to length 200, so the sum reaches at most 1200.
    const float remaining = maxForce - krFastLength(steeringForce);
    // Written as a negation so that a NaN remainder also counts as spent.
    if (!(remaining > 0.0f)) return false;
    if (krFastLength(f) < remaining)
        steeringForce = steeringForce + f;
    else
        steeringForce = steeringForce + f.Normalized() * remaining;
    return true;
}

krVertex krSteeringBehaviours::SeekTo(const krVertex& target, const krVertex& position)
{
    // Not normalized: the pull grows with distance and is capped only by AccumulateForce.
    seekVector = target - position;
    seekVectorCopy = seekVector;
    return seekVector;
}

krVertex krSteeringBehaviours::PursueEvader(const krVertex& position)
{
    const krVertex to = evaderPosition - position;
    // When the evader is ahead and the raw dot of the two velocities is below -0.95, the current
    // position is sought without any lead.
    if (Dot(velocity, to) > 0.0f && Dot(velocity, evaderVelocity) < -0.95f)
    {
        seekTarget = evaderPosition;
    }
    else
    {
        // With 600 to go, maxForce 1200 and evader speed 300: 600 / 1500 = 0.4, so the target lies
        // 120 ahead of the evader along its velocity.
        const float lookAhead = krFastLength(to) / (maxForce + krFastLength(evaderVelocity));
        seekTarget = evaderPosition + evaderVelocity * lookAhead;
    }
    return SeekTo(seekTarget, position);
}

float krSteeringBehaviours::Closeness(const krVertex& obstacle, const krVertex& position,
                                      const krMatrix33& rotation) const
{
    // Column 2 is the car's z axis, and the box lies along -z. With hz 600 (length 1200), an
    // obstacle 600 ahead gives (-600 + 1200) / 1200 = 0.5.
    const float along = Dot(obstacle - position, rotation.GetColumn(2));
    const float length = 2.0f * sensorBox.GetHalfExtents().z;
    return (along + length) / length;
}

krVertex krSteeringBehaviours::AvoidObstacle(const krVertex& position, const krMatrix33& rotation)
{
    const Obstacle obstacle = GetObstacle();
    if (!obstacle.found) return krVertex::Zero;
    const krVertex side = rotation.GetColumn(0);
    const float lateral = Dot(obstacle.position - position, side);
    const float closeness = Closeness(obstacle.position, position, rotation);
    const float reach = 2.0f * obstacle.radius;
    // Beyond the reach on either side the sign turns: kept as designed.
    const float amount = lateral < 0.0f ? (lateral + reach) * closeness : (lateral - reach) * closeness;
    obstacleForce = side * amount;
    obstacleForceCopy = obstacleForce;
    return obstacleForce;
}

void krSteeringBehaviours::ClearFeelerHits()
{
    for (Feeler& feeler : feelers)
        feeler.hit = false;
}

krSteeringBehaviours::Obstacle krSteeringBehaviours::GetObstacle() const
{
    // Copied under the lock because the collision workers write the record.
    os::SpinLockGuard guard(lock_);
    return obstacle_;
}
