/*
 * Sizes the three thrown-mesh collision shapes from a mesh's box. Each SetupShape moves its shape
 * to the box centre, gets half extents that ScaledHalfExtents has scaled and floored, sizes the
 * shape from them, and gives the body an inertia from the same values.
 */
#include "game/carattach/emitters/krPhysicsMeshShapes.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krBody.h"

#include <algorithm>
#include <cmath>

namespace
{
// The box's half extents times the scale, each at least kMinHalfExtent (NaN
// included), since the physics library stops on an empty inertia.
krVertex ScaledHalfExtents(const krBox& box, float scale)
{
    const krVertex& h = box.halfExtents;
    krVertex out{h.x * scale, h.y * scale, h.z * scale, 0.0f};
    bool raised = false;
    // The test is "not at least" rather than "less than", so a NaN side also takes the floor,
    // because NaN fails every comparison.
    for (float* side : {&out.x, &out.y, &out.z})
        if (!(*side >= kMinHalfExtent))
        {
            *side = kMinHalfExtent;
            raised = true;
        }
    if (raised)
        krConsoleHub::Printf("^1Physics mesh: a side below %g is raised to it", double(kMinHalfExtent));
    return out;
}
} // namespace

void krPhysicsShape<krSphereGeometry>::SetupShape(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex h = ScaledHalfExtents(box, scale);
    // The radius is the largest half extent, so half extents (1, 3, 2) give radius 3, and the
    // sphere reaches the box's farthest face on every axis.
    const float radius = std::max({h.x, h.y, h.z});
    SetRadius(radius);
    body.SetSphereInertia(radius);
}

void krPhysicsShape<krBoxGeometry>::SetupShape(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex half = ScaledHalfExtents(box, scale);
    SetHalfExtents(half);
    body.SetBoxInertia(half);
}

void krPhysicsShape<krLSSGeometry>::SetupShape(krBody& body, const krBox& box, float scale)
{
    SetOffset(box.center);
    const krVertex h = ScaledHalfExtents(box, scale);
    SetLength(h.y);
    SetRadius(std::sqrt(h.x * h.x + h.z * h.z));
    // The capsule gets the inertia of the box its half extents describe, not an inertia worked out
    // for the capsule's own shape.
    body.SetBoxInertia(h);
}
