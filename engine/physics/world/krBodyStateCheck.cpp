/*
 * Checks each number of a received body state and reports dropped records with a bounded number of
 * console lines. FaultOfBodyState runs the place, both speeds and the rotation in turn and stops
 * at the first fault, so the rotation is made unit only when everything before it passed.
 * ReportDroppedRecord counts per world, or in one program-wide counter when the world is null.
 */
#include "engine/physics/world/krBodyStateCheck.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <atomic>
#include <cmath>

namespace
{

bool AllFinite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

const char* FaultOfPlace(const krPhysicsWorld* world, const krVertex& position)
{
    if (!AllFinite(position)) return "a place that is not a number";
    const float bound = krPhysicsWorld::ValidityBound;
    // With no world, each axis is checked against the shared bound on its own, so the place must
    // lie in a cube of that half-width.
    const bool held = world ? world->Holds(position)
                            : std::fabs(position.x) <= bound && std::fabs(position.y) <= bound &&
                                  std::fabs(position.z) <= bound;
    return held ? nullptr : "a place outside the world";
}

const char* FaultOfSpeed(const krVertex& velocity)
{
    if (!AllFinite(velocity)) return "a speed that is not a number";
    // Angular speed goes through the same per-axis bound as linear speed.
    const bool sane = std::fabs(velocity.x) <= kMaxRecordSpeed && std::fabs(velocity.y) <= kMaxRecordSpeed &&
                      std::fabs(velocity.z) <= kMaxRecordSpeed;
    return sane ? nullptr : "a speed beyond any car's";
}

const char* MakeUnitWithinTolerance(krQuaternion& q)
{
    // In double: no square of a finite float overflows there.
    const double lengthSquared =
        double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
    const double length = std::sqrt(lengthSquared);
    // The negated comparison also catches NaN. Example: a length of 1.005 is within 0.01 and is
    // divided through; a zero quaternion has length 0, misses by 1 and is refused.
    if (!std::isfinite(length) || !(std::fabs(length - 1.0) <= double(kUnitRotationTolerance)))
        return "a rotation that is not of unit length";
    q = {float(q.x / length), float(q.y / length), float(q.z / length), float(q.w / length)};
    return nullptr;
}

const char* FaultOfBodyState(const krPhysicsWorld* world, const krVertex& position, krQuaternion& orientation,
                             const krVertex& linearVelocity, const krVertex& angularVelocity)
{
    if (const char* fault = FaultOfPlace(world, position)) return fault;
    if (const char* fault = FaultOfSpeed(linearVelocity)) return fault;
    if (const char* fault = FaultOfSpeed(angularVelocity)) return fault;
    return MakeUnitWithinTolerance(orientation);
}

void ReportDroppedRecord(krPhysicsWorld* world, const char* what, int32_t id, const char* fault)
{
    static std::atomic<int32_t> programReports{0};
    std::atomic<int32_t>& reports = world ? world->droppedRecordReports : programReports;
    // fetch_add returns the count before this call, so counts 0 to 9 print a line each, count 10
    // prints the closing line once, and later calls print nothing.
    const int32_t count = reports.fetch_add(1, std::memory_order_relaxed);
    if (count < kShownDroppedRecords)
        krConsoleHub::Printf("^1%S of %d with %S dropped^7", what, id, fault);
    else if (count == kShownDroppedRecords)
        krConsoleHub::Printf("^1Further records from other machines that this world cannot take are dropped "
                             "without a word^7");
}
