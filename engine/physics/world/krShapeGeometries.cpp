/*
 * Wraps three library shapes (sphere, box and capsule) as engine geometries. Constructors check
 * sizes with Size and pass the new library geometry to Adopt. Setters check the size at the call
 * and give ChangeShape a lambda that holds only the checked numbers and acts on the library handle
 * it receives. Getters read the library shape and convert dReal to float.
 */
#include "engine/physics/world/krShapeGeometries.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krBox.h"

#include <utility>

namespace
{

// Any value that is not >= 0 becomes 0 with a console line, and this includes NaN.
dReal Size(float value, const char* what)
{
    if (value >= 0.0f) return value;
    krConsoleHub::PrintfLevel1("^1Physics: %S %g is not a size; 0 is used^7", what, double(value));
    return 0;
}

krVertex Rotate(const krMatrix33& r, const krVertex& v)
{
    return {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z,
            r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
            r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z, 0.0f};
}

// Radius, then length.
std::pair<float, float> CapsuleParams(dGeomID capsule)
{
    dReal radius = 0;
    dReal length = 0;
    dGeomCapsuleGetParams(capsule, &radius, &length);
    return {float(radius), float(length)};
}

} // namespace

krSphereGeometry::krSphereGeometry(float radius)
{
    Adopt(dCreateSphere(nullptr, Size(radius, "sphere radius")));
}

void krSphereGeometry::SetRadius(float radius)
{
    ChangeShape([size = Size(radius, "sphere radius")](dGeomID shape) { dGeomSphereSetRadius(shape, size); });
}

float krSphereGeometry::GetRadius() const
{
    return float(dGeomSphereGetRadius(Shape()));
}

krBoxGeometry::krBoxGeometry(const krVertex& halfExtents)
{
    // The library takes full edge lengths, so each half extent is doubled: a half extent of 1.5
    // gives a length of 3.
    Adopt(dCreateBox(nullptr, 2 * Size(halfExtents.x, "box half extent"),
                     2 * Size(halfExtents.y, "box half extent"), 2 * Size(halfExtents.z, "box half extent")));
}

void krBoxGeometry::SetHalfExtents(const krVertex& halfExtents)
{
    ChangeShape(
        [x = 2 * Size(halfExtents.x, "box half extent"), y = 2 * Size(halfExtents.y, "box half extent"),
         z = 2 * Size(halfExtents.z, "box half extent")](dGeomID shape)
        { dGeomBoxSetLengths(shape, x, y, z); });
}

krVertex krBoxGeometry::GetHalfExtents() const
{
    dVector3 lengths;
    dGeomBoxGetLengths(Shape(), lengths);
    // Halved back from the library's full lengths.
    return {float(lengths[0] / 2), float(lengths[1] / 2), float(lengths[2] / 2), 0.0f};
}

void krBoxGeometry::GetCorners(std::span<krVertex, 8> corners, std::span<int32_t, 24> edges) const
{
    const krMatrix33 rotation = GetRotation();
    // The box's world center is its offset turned by the rotation, then moved by the position.
    const krVertex center = Rotate(rotation, GetOffset()) + GetPosition();
    const krBox local{krVertex::Zero, GetHalfExtents()};
    local.GetCornersAndEdges(corners, edges);
    // The corners come out around the origin at the half extents, then each is turned and moved
    // like the center.
    for (krVertex& corner : corners)
        corner = center + Rotate(rotation, corner);
}

krLSSGeometry::krLSSGeometry(float radius, float length)
{
    Adopt(dCreateCapsule(nullptr, Size(radius, "capsule radius"), Size(length, "capsule length")));
}

void krLSSGeometry::SetRadius(float radius)
{
    ChangeShape(
        [size = Size(radius, "capsule radius")](dGeomID shape)
        {
            // The library sets radius and length together, so the current length is read and
            // written back unchanged.
            dReal oldRadius = 0;
            dReal length = 0;
            dGeomCapsuleGetParams(shape, &oldRadius, &length);
            dGeomCapsuleSetParams(shape, size, length);
        });
}

void krLSSGeometry::SetLength(float length)
{
    ChangeShape(
        [size = Size(length, "capsule length")](dGeomID shape)
        {
            dReal radius = 0;
            dReal oldLength = 0;
            // The current radius is read and written back so that only the length changes.
            dGeomCapsuleGetParams(shape, &radius, &oldLength);
            dGeomCapsuleSetParams(shape, radius, size);
        });
}

float krLSSGeometry::GetRadius() const
{
    return CapsuleParams(Shape()).first;
}

float krLSSGeometry::GetLength() const
{
    return CapsuleParams(Shape()).second;
}
