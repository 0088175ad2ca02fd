#pragma once
// What the two race drivers share: the speed they measure, the point they
// steer at on a segment, the obstacle probe ahead of the car, the stuck
// recovery and the control record they write.
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>

class krMessageReceiver;
class krNewCar;
class krPhysicsWorld;
struct krContact;

// The chassis speed as the race drivers measure it: the fast length, never
// above kRaceSpeedCap.
inline constexpr float kRaceSpeedCap = 427.0f;
float RaceSpeed(const krVertex& velocity);
// The exact chassis speed.
float ExactSpeed(const krVertex& velocity);

// The entity's position as it answers krOrientation; (0, 0, 0) for one that
// does not answer.
krVertex AskPosition(krMessageReceiver* entity);

// The driver becomes the driver of its car, a krNewCar or any kind of it;
// that car, else null.
krNewCar* SeatDriver(krMessageReceiver& driver, krMessageReceiver* car);

// The squared distance from p to the segment from a to a + d, and in t where
// its nearest point lies (0 to 1). x, y and z only.
float PointSegmentDistanceSquared(const krVertex& p, const krVertex& a, const krVertex& d, float& t);
// Where a car at p driving the segment from a to b steers: b, or the midpoint
// between the segment's nearest point and b once the car is more than 150
// units off the segment.
krVertex SegmentSteerTarget(const krVertex& p, const krVertex& a, const krVertex& b);

// The controls the race drivers write: everything not given is 0.
krCarControls RaceControls(float throttle, float brake, float steering, int32_t gear, uint8_t analog = 1);
// Hands the car its own controls again with only the brake full on.
void BrakeOnly(krNewCar& car);

// A box ahead of the car that finds obstacles when collided on demand; it
// pushes nothing and the collision passes never test it.
class krRaceProbe
{
public:
    // Told to the receiver (the driver).
    explicit krRaceProbe(krMessageReceiver* receiver);

    void AddTo(krPhysicsWorld* world);
    // Out of the world it was added to.
    void Remove();
    // Covers the car and 150 units ahead of it, collided now; contact is
    // what the car's surroundings say during the call.
    void Run(const krNewCar& car);
    // The probe's contact: anything but the own car counts; none is kept.
    void OnContact(krContact& record, const krMessageReceiver* ownCar);

    krBoxGeometry box;
    // The probe touched something other than the own car at its last run.
    bool contact = false;
};

// Signs that a car has lost its course, which speed alone never shows: it
// lies well below the course's height there or falls with no wheel on the
// ground; or p lies far from the segment from a to b.
bool IsBelowOrFalling(const krNewCar& car, float courseHeight);
bool IsFarFrom(const krVertex& p, const krVertex& a, const krVertex& b);

// Getting out of trouble: a few seconds slow start a short reverse, longer
// asks for a respawn; a car off its course for as long as a slow one takes
// to reverse asks for the respawn at once.
struct krRaceRecovery
{
    // One step at the speed against the stuck speed; overdue asks for the
    // respawn at once while slow. True when the driver is to plan again.
    bool Watch(krNewCar& car, float speed, float stuckSpeed, float dt, bool overdue = false);
    // One step of the car on (false) or off (true) its course; true when it
    // asked for the respawn and the driver is to plan again.
    bool WatchCourse(krNewCar& car, bool offCourse, float dt);
    // While a reverse runs: counts it down and turns the controls into it,
    // with this throttle. False otherwise.
    bool Reverse(krCarControls& controls, float throttle, float dt);

    float slowTime = 0.0f;
    float reverseTime = 0.0f;
    float respawnTime = 0.0f;
    float offCourseTime = 0.0f;
};
