#pragma once
// The hinge of the level objects that swing: a body joined to the static
// world at a pivot, turning about an axis, with one push about it.
#include "engine/core/math/krVertex.h"
#include "engine/physics/body/krBody.h"
#include "engine/physics/joint/krJointKinds.h"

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
