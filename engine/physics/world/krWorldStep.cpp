// The world step: every body is checked for a state the library cannot step,
// then the library's quick step, then every body is checked for an invalid
// state and for rest.
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krIslands.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <cmath>

namespace
{

constexpr size_t HistoryLength = 50;
constexpr float ValidityBound = krPhysicsWorld::ValidityBound;
constexpr float RestSpeedSquared = 1.0f;
constexpr float RestTimeLimit = 1.0f;

bool IsValid(float value)
{
    // Most values pass the first test.
    if (value > -10000.0f && value < 10000.0f) return true;
    return !std::isnan(value) && std::fabs(value) <= ValidityBound;
}

bool IsValid(const krVertex& v)
{
    return IsValid(v.x) && IsValid(v.y) && IsValid(v.z);
}

float SpeedSquared(const krVertex& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

bool IsFinite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every number of the body's state is one the library steps without a fault;
// the pending force and torque, which may be large, are finite.
bool HasValidState(const krBody& body)
{
    const krQuaternion q = body.GetQuaternion();
    return IsValid(body.GetPosition()) && IsValid(q.x) && IsValid(q.y) && IsValid(q.z) && IsValid(q.w) &&
           IsValid(body.GetLinearVelocity()) && IsValid(body.GetAngularVelocity()) &&
           IsFinite(body.GetForce()) && IsFinite(body.GetTorque());
}

// The body goes back to its last valid place, still; without one it stops
// where it is until game code places it, at the origin or unturned where
// its place or turn is not a number at all.
void PutBack(krBodyRecord& record)
{
    krBody& body = *record.body;
    const dBodyID handle = body.GetBodyHandle();
    body.SetLinearVelocity(krVertex::Zero);
    body.SetAngularVelocity(krVertex::Zero);
    dBodySetForce(handle, 0, 0, 0);
    dBodySetTorque(handle, 0, 0, 0);
    if (record.history.empty())
    {
        if (!IsFinite(body.GetPosition())) dBodySetPosition(handle, 0, 0, 0);
        const dReal* q = dBodyGetQuaternion(handle);
        const dReal lengthSquared = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
        if (!(lengthSquared > 0) || !std::isfinite(lengthSquared))
        {
            const dQuaternion unturned = {1, 0, 0, 0};
            dBodySetQuaternion(handle, unturned);
        }
        body.Disable();
        return;
    }
    int32_t slot = record.nextSlot - 1;
    while (slot < 0)
        slot += int32_t(record.history.size());
    const krBodyHistoryEntry& last = record.history[size_t(slot)];
    body.SetQuaternion(last.orientation);
    body.SetPosition(last.position);
}

void CheckValidity(krBodyRecord& record)
{
    krBody& body = *record.body;
    if (!HasValidState(body))
    {
        PutBack(record);
        return;
    }
    const krBodyHistoryEntry entry{body.GetPosition(), body.GetQuaternion()};
    if (record.history.size() < HistoryLength)
    {
        record.history.push_back(entry);
        return;
    }
    record.history[size_t(record.nextSlot)] = entry;
    record.nextSlot = (record.nextSlot + 1) % int32_t(HistoryLength);
}

void CheckRest(krBodyRecord& record, float stepSize)
{
    krBody& body = *record.body;
    if (!body.IsEnabled())
    {
        record.restTime = 0.0f;
        return;
    }
    if (SpeedSquared(body.GetLinearVelocity()) < RestSpeedSquared &&
        SpeedSquared(body.GetAngularVelocity()) < RestSpeedSquared)
    {
        record.restTime += stepSize;
        if (record.restTime > RestTimeLimit)
        {
            body.Disable();
            record.restTime = 0.0f;
        }
        return;
    }
    record.restTime = 0.0f;
}

} // namespace

void krPhysicsWorld::Step(float dt)
{
    const float step = dt * krVariables.Get(u"PhysicsStep").GetFloat(1.0f);
    lastStepSize = step;
    if (!(step > 0.0f))
    {
        // The library stops the program on such a step.
        if (!reportedEmptyStep_)
            krConsoleHub::PrintfLevel1("^1Physics: a step of %g seconds is not taken^7", double(step));
        reportedEmptyStep_ = true;
        return;
    }
    reportedEmptyStep_ = false;
    dWorldSetQuickStepNumIterations(odeWorld, krVariables.Get(u"SolverPrecision").GetInt(30));
    if (!bodies.empty()) IslandCount = CountIslands(bodies, ++islandStamp_, islandStack_);
    // What game code or another machine set since the last step is checked
    // before the library sees it: the library stops the program on a body it
    // cannot step. Disabled bodies too, which the step may wake.
    for (krBodyRecord& record : bodies)
        if (!HasValidState(*record.body)) PutBack(record);
    dRandSetSeed(solverSeed_);
    dWorldQuickStep(odeWorld, step);
    solverSeed_ = dRandGetSeed();
    if (krVariables.Get(u"PrintIslandCount").GetInt(0) != 0)
        krConsoleHub::Printf("IslandCount = %d", IslandCount);
    if (krVariables.Get(u"PrintCCC").GetInt(0) != 0)
        krConsoleHub::Printf("CollisionCallCount = %d", CollisionCallCount);
    for (krBodyRecord& record : bodies)
    {
        // The step moved every enabled body; the space places their geometries again.
        if (record.body->IsEnabled())
        {
            BodyMoved(record.body->GetBodyHandle());
            CheckValidity(record);
        }
        CheckRest(record, lastStepSize);
    }
}
