/*
 * Sizes each physics shape kind to a mesh box times a scale, centred on the box, and gives the
 * body matching inertia.
 */
#include "game/car/attach/emitters/krPhysicsMeshShapes.h"

#include "engine/physics/body/krBody.h"

#include <algorithm>
#include <cmath>

void krPhysicsShape<krSphereGeometry>::Fit(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex& h = box.halfExtents;
    const float radius = std::max({h.x, h.y, h.z}) * scale;
    SetRadius(radius);
    body.SetSphereInertia(radius);
}

void krPhysicsShape<krBoxGeometry>::Fit(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex half = box.halfExtents * scale;
    SetHalfExtents(half);
    body.SetBoxInertia(half);
}

void krPhysicsShape<krLSSGeometry>::Fit(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex& h = box.halfExtents;
    SetLength(h.y * scale);
    // The capsule's radius reaches the box's XZ corner: halves 3 and 4 give 5 before scaling. Its
    // inertia is still that of the box.
    SetRadius(std::sqrt(h.x * h.x + h.z * h.z) * scale);
    body.SetBoxInertia(h * scale);
}
