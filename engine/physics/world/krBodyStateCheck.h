#pragma once
// A body's state that came from another machine, checked before it reaches a
// body, a joint or a transform of this world: every number finite, the place
// within the world's bounds, speeds the world steps sanely, a rotation of unit
// length within a small tolerance (then made exactly unit). A record that
// fails is dropped whole by its taker, which reports it through
// ReportDroppedRecord: a few lines, then one that further ones go unsaid.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krPhysicsWorld;

// Beyond this a speed (units or radians a second) is no car's or driver's.
constexpr float kMaxRecordSpeed = 10000.0f;
// A received rotation's length may differ from 1 by this much.
constexpr float kUnitRotationTolerance = 0.01f;
// Lines of dropped records a world shows before it stops saying them.
constexpr int32_t kShownDroppedRecords = 10;

// Null when the place is one the world takes, else what is wrong with it.
// Without a world the step's own bound stands for the world's bounds.
const char* FaultOfPlace(const krPhysicsWorld* world, const krVertex& position);
const char* FaultOfSpeed(const krVertex& velocity);
// Null, and the rotation made exactly unit, when it is unit within the
// tolerance; else what is wrong with it (the rotation untouched).
const char* MakeUnitWithinTolerance(krQuaternion& q);
// The four at once, the first fault found.
const char* FaultOfBodyState(const krPhysicsWorld* world, const krVertex& position, krQuaternion& orientation,
                             const krVertex& linearVelocity, const krVertex& angularVelocity);

// One line that the record named what (of the entity id) was dropped for the
// fault, as long as the world's budget of such lines lasts; the world may be null
// (the program's own budget then).
void ReportDroppedRecord(krPhysicsWorld* world, const char* what, int32_t id, const char* fault);
