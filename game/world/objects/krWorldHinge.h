#pragma once
// The hinge of the level objects that swing: a body joined to the static
// world at a pivot, turning about an axis, with one push about it; and the
// test of the places they hang their bodies from.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"

#include <cmath>

// The torque acts on the next physics step only.
inline void krHingeToWorld(krHingeJoint& hinge, krBody& body, const krVertex& pivot, const krVertex& axis,
                           float torque)
{
    hinge.SetBodies(&body, nullptr);
    hinge.Attach();
    hinge.SetAnchor(pivot);
    hinge.SetAxis(axis);
    hinge.AddTorque(torque);
}

// A body placed from numbers that are not finite would stop the physics
// library's step; level files can hold such transforms.
inline bool krIsFinitePlacement(const krMatrix34& transform, const krVertex& offset)
{
    for (const auto& row : transform.m)
        for (float value : row)
            if (!std::isfinite(value)) return false;
    return std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z);
}
