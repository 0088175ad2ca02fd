#pragma once
// The messages through which a mesh entity talks to the entities it makes or
// carries. They are delivered in-process, straight through HandleMessage with the
// connection pair (0, 0); two of the records hold pointers and never leave the
// program.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krAdvancedMesh;

// The receiver's new placement, with the velocities of what moves it (attached
// entities get a zero angular velocity).
struct krUpdateOrientationData
{
    krMatrix34 transform;
    krVertex velocity;
    krVertex angularVelocity;
};

// A named variable has a new value. The text is valid only during delivery.
struct krUpdateEffectVarData
{
    // HashStringW of the variable's name.
    int32_t variableId = 0;
    const char16_t* value = nullptr;
};

// Sent once to each sub-entity after its parent made all of a mesh's.
struct krInitMeshEntityData
{
    krAdvancedMesh* parent = nullptr;
};

KR_MESSAGE_CLASS(krUpdateOrientation, krUpdateOrientationData)
KR_MESSAGE_CLASS(krUpdateEffectVar, krUpdateEffectVarData)
KR_MESSAGE_CLASS(krInitMeshEntity, krInitMeshEntityData)

// The id of the effect variable "OwnerID", whose value is the decimal entity id
// of the object that owns a model (a car tells its model parts).
int32_t EffectVarOwnerId();
