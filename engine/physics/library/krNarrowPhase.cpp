#include "engine/physics/library/krNarrowPhase.h"

#include "engine/physics/geometry/krTriMeshGeometry.h"
#include "engine/physics/library/krGeometryTransform.h"
#include "platform/os/SpinLock.h"

namespace
{

os::SpinLock s_narrowPhaseLock{os::LockRank::TriangleMesh};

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
        return dCollide(first, second, maxContacts, contacts, stride);
    os::SpinLockGuard guard(s_narrowPhaseLock);
    return dCollide(first, second, maxContacts, contacts, stride);
}
