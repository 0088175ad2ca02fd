// The world step: the library's quick step, then every body is checked for an
// invalid state and for rest.
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/world/krIslands.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <cmath>

namespace
{

constexpr size_t HistoryLength = 50;
constexpr float ValidityBound = 1000000.0f;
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

void CheckValidity(krBodyRecord& record)
{
    krBody& body = *record.body;
    const krVertex position = body.GetPosition();
    const krQuaternion q = body.GetQuaternion();
    const bool valid = IsValid(position) && IsValid(q.x) && IsValid(q.y) && IsValid(q.z) && IsValid(q.w) &&
                       IsValid(body.GetLinearVelocity()) && IsValid(body.GetAngularVelocity());
    if (!valid)
    {
        if (record.history.empty())
        {
            // Nothing valid to go back to: the body stops until game code places it.
            body.SetLinearVelocity(krVertex::Zero);
            body.SetAngularVelocity(krVertex::Zero);
            body.Disable();
            return;
        }
        int32_t slot = record.nextSlot - 1;
        while (slot < 0)
            slot += int32_t(record.history.size());
        const krBodyHistoryEntry& last = record.history[size_t(slot)];
        body.SetQuaternion(last.orientation);
        body.SetPosition(last.position);
        body.SetLinearVelocity(krVertex::Zero);
        body.SetAngularVelocity(krVertex::Zero);
        dBodySetForce(body.GetBodyHandle(), 0, 0, 0);
        dBodySetTorque(body.GetBodyHandle(), 0, 0, 0);
        return;
    }
    if (record.history.size() < HistoryLength)
    {
        record.history.push_back({position, q});
        return;
    }
    record.history[size_t(record.nextSlot)] = {position, q};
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
