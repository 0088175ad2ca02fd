#pragma once
// The state of one of the car's detachable damage objects (doors, bonnets,
// bumpers), one per damage object of its settings, in their order. Built
// zeroed with the car; the node set-up records the object's sub-mesh, and the
// car's entering the scene gives it its collision box.
//
// An intact part's box rides on the car without a body; a broken part hangs
// from a hinge on a proxy of the chassis (so its swinging never pushes the car)
// or, without a hinge axis, flies off at once; a hanging part torn off flies;
// an object that hides when it breaks keeps its box, disabled. Repairing the car
// far enough brings each back.
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krJoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class krNewCar;
struct krSubMesh;

struct krDamageObjectState
{
    bool IsIntact() const { return geometry && geometry->IsEnabled() && !joint && !partBody; }
    bool IsHanging() const { return joint != nullptr; }
    bool IsFlying() const { return !joint && partBody; }
    bool IsHidden() const { return geometry && !geometry->IsEnabled() && !joint && !partBody; }

    // Each takes the owning car and the object's index in its settings. Script
    // events and effects run on the main thread.
    void SetUpGeometry(krNewCar& car, size_t index);
    void Break(krNewCar& car, size_t index);
    // Tears a hanging part off; nothing for any other.
    void Destroy(krNewCar& car, size_t index);
    void Restore(krNewCar& car, size_t index);

    // Declared so that they go joint, part body, box, proxy.
    // Stands in for the chassis as the hinge's anchor while the object hangs.
    std::unique_ptr<krBody> chassisProxy;
    std::unique_ptr<krBoxGeometry> geometry;
    std::unique_ptr<krBody> partBody;
    std::unique_ptr<krJoint> joint;
    // The chassis sub-mesh the object moves; null when none matched.
    krSubMesh* subMesh = nullptr;
    // The hinge's load, from the physics force reports.
    float jointLoad = 0.0f;
    // Steps since a flying part last touched its own car.
    int32_t separationCount = 0;
    uint32_t spare = 0;
    // Cleared each step, set while the box touches something.
    uint32_t stepMarker = 0;
    // A hanging object's sum of its wind torque squared over time; torn off at
    // the settings' TorqueLimit.
    float stress = 0.0f;
    // How long a free object has moved slower than it would to keep going.
    float restTime = 0.0f;
};
