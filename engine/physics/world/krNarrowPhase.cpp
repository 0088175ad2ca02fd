#include "engine/physics/world/krNarrowPhase.h"

#include "engine/physics/library/krGeometryTransform.h"
#include "engine/physics/library/krRayPrimitiveRules.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "platform/os/SpinLock.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

os::SpinLock s_narrowPhaseLock{os::LockRank::TriangleMesh};

// The library's sphere test against triangles whose shared edge passes
// through the sphere's centre gives a depth that is not a number, which would
// stop its step; such points are left out.
bool IsFinitePoint(const dContactGeom& point)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(point.pos[i]) || !std::isfinite(point.normal[i])) return false;
    return std::isfinite(point.depth);
}

int KeepFinitePoints(int count, dContactGeom* contacts, int stride)
{
    auto* bytes = reinterpret_cast<uint8_t*>(contacts);
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* point = reinterpret_cast<dContactGeom*>(bytes + size_t(i) * size_t(stride));
        if (!IsFinitePoint(*point)) continue;
        if (kept != i) *reinterpret_cast<dContactGeom*>(bytes + size_t(kept) * size_t(stride)) = *point;
        ++kept;
    }
    return kept;
}

bool NeedsNarrowPhaseLock(int geometryClass)
{
    return geometryClass == dTriMeshClass || geometryClass == dGeomTransformClass;
}

// A mesh whose data was refused or never built, or whose wrapper is gone.
bool IsUnbuiltMesh(dGeomID geometry, int geometryClass)
{
    dGeomID shape = geometry;
    if (geometryClass == dGeomTransformClass)
    {
        shape = ShapeOf(geometry);
        if (!shape || dGeomGetClass(shape) != dTriMeshClass) return false;
    }
    else if (geometryClass != dTriMeshClass)
        return false;
    const auto* mesh = static_cast<const krTriMeshGeometry*>(dGeomGetData(shape));
    return !mesh || !mesh->IsCollidable();
}

} // namespace

int CollideLibraryPair(dGeomID first, dGeomID second, int maxContacts, dContactGeom* contacts, int stride)
{
    if (!first || !second || maxContacts < 1 || !contacts) return 0;
    // Any test may take the narrow-phase lock: debug builds stop one started
    // under the contact lock, as from a krCollision or krContact handler.
    os::CheckLockOrder(os::LockRank::TriangleMesh);
    // The count shares its word with the library's flags.
    if (maxContacts > 0xFFFF) maxContacts = 0xFFFF;
    // Each class once: a probe meets many shapes a step.
    const int firstClass = dGeomGetClass(first);
    const int secondClass = dGeomGetClass(second);
    if (IsUnbuiltMesh(first, firstClass) || IsUnbuiltMesh(second, secondClass)) return 0;
    if (!NeedsNarrowPhaseLock(firstClass) && !NeedsNarrowPhaseLock(secondClass))
    {
        const int count = dCollide(first, second, maxContacts, contacts, stride);
        if (count == 0) return 0;
        return KeepFinitePoints(ApplyRayPrimitiveRules(first, firstClass, second, secondClass, count),
                                contacts, stride);
    }
    os::SpinLockGuard guard(s_narrowPhaseLock);
    return KeepFinitePoints(dCollide(first, second, maxContacts, contacts, stride), contacts, stride);
}
