/*
 * Wraps a library ray geometry. Each setter hands ChangeShape a lambda that edits the library ray,
 * and the getters read Shape() directly. Set writes the start point and the unit direction into
 * the ray's position and rotation itself.
 */
#include "engine/physics/world/krRayGeometry.h"

#include <bit>
#include <cstdint>
#include <cstring>

krVertex FastUnitDirection(const krVertex& d)
{
    // The squared length is summed in double and rounded to float once.
    const float s = float(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    float y = std::bit_cast<float>(0x5F3759D5u - (std::bit_cast<uint32_t>(s) >> 1));
    // One Newton step, y(1.5 − 0.5·s·y²), moves y toward 1/√s, so the returned direction has
    // approximately unit length, not exactly.
    y = y * (1.5f - 0.5f * s * y * y);
    return {d.x * y, d.y * y, d.z * y, 0.0f};
}

krRayGeometry::krRayGeometry(float length)
{
    // Created with no library space. The world adds it to a space.
    Adopt(dCreateRay(nullptr, length));
}

void krRayGeometry::SetLength(float length)
{
    ChangeShape([length](dGeomID ray) { dGeomRaySetLength(ray, length); });
}

float krRayGeometry::GetLength() const
{
    return float(dGeomRayGetLength(Shape()));
}

void krRayGeometry::SetParams(bool backfaceCulling, bool firstContact)
{
    ChangeShape(
        [backfaceCulling, firstContact](dGeomID ray)
        {
            dGeomRaySetFirstContact(ray, firstContact);
            dGeomRaySetBackfaceCull(ray, backfaceCulling);
        });
}

void krRayGeometry::Set(const krVertex& start, const krVertex& direction)
{
    // Written as position and rotation: the library's own setter stops the
    // program on a zero direction.
    ChangeShape(
        [start, unit = FastUnitDirection(direction)](dGeomID ray)
        {
            dGeomSetPosition(ray, start.x, start.y, start.z);
            dMatrix3 rotation;
            std::memcpy(rotation, dGeomGetRotation(ray), sizeof(rotation));
            // The ray's direction is the third column of the library's row-major 3×4 rotation, at
            // indices 2, 6 and 10. The other columns are kept from the current rotation.
            rotation[2] = unit.x;
            rotation[6] = unit.y;
            rotation[10] = unit.z;
            WriteRotation(ray, rotation);
        });
}

void krRayGeometry::Get(krVertex& start, krVertex& direction) const
{
    dVector3 from;
    dVector3 along;
    dGeomRayGet(Shape(), from, along);
    start.x = float(from[0]);
    start.y = float(from[1]);
    start.z = float(from[2]);
    direction.x = float(along[0]);
    direction.y = float(along[1]);
    direction.z = float(along[2]);
}
