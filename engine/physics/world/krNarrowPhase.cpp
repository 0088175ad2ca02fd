#include "engine/physics/world/krNarrowPhase.h"

#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/physics/library/krGeometryTransform.h"
#include "engine/physics/library/krRayPrimitiveRules.h"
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

bool NeedsNarrowPhaseLock(dGeomID geometry)
{
    const int kind = dGeomGetClass(geometry);
    return kind == dTriMeshClass || kind == dGeomTransformClass;
}

// A mesh whose data was refused or never built, or whose wrapper is gone.
bool IsUnbuiltMesh(dGeomID geometry)
{
    const dGeomID shape = ShapeOf(geometry);
    if (!shape || dGeomGetClass(shape) != dTriMeshClass) return false;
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
    if (IsUnbuiltMesh(first) || IsUnbuiltMesh(second)) return 0;
    if (!NeedsNarrowPhaseLock(first) && !NeedsNarrowPhaseLock(second))
    {
        const int count = dCollide(first, second, maxContacts, contacts, stride);
        return KeepFinitePoints(ApplyRayPrimitiveRules(first, second, count), contacts, stride);
    }
    os::SpinLockGuard guard(s_narrowPhaseLock);
    return KeepFinitePoints(dCollide(first, second, maxContacts, contacts, stride), contacts, stride);
}
