#include "engine/physics/library/krRayPrimitiveRules.h"

namespace
{

// Depth of the point inside the shape (positive inside); 0 for shapes the
// rule leaves alone.
dReal PrimitivePointDepth(dGeomID shape, const dVector3 point)
{
    switch (dGeomGetClass(shape))
    {
    case dBoxClass:
        return dGeomBoxPointDepth(shape, point[0], point[1], point[2]);
    case dSphereClass:
        return dGeomSpherePointDepth(shape, point[0], point[1], point[2]);
    case dCapsuleClass:
        return dGeomCapsulePointDepth(shape, point[0], point[1], point[2]);
    case dPlaneClass:
        return dGeomPlanePointDepth(shape, point[0], point[1], point[2]);
    default:
        return 0;
    }
}

int RayAgainstPrimitive(dGeomID ray, dGeomID shape, int count)
{
    if (count == 0 || dGeomGetClass(shape) == dTriMeshClass) return count;
    if (dGeomRayGetBackfaceCull(ray))
    {
        dVector3 start, direction;
        dGeomRayGet(ray, start, direction);
        if (PrimitivePointDepth(shape, start) > 0) return 0;
    }
    return dGeomRayGetFirstContact(ray) && count > 1 ? 1 : count;
}

} // namespace

int ApplyRayPrimitiveRules(dGeomID first, dGeomID second, int count)
{
    if (dGeomGetClass(first) == dRayClass) return RayAgainstPrimitive(first, second, count);
    if (dGeomGetClass(second) == dRayClass) return RayAgainstPrimitive(second, first, count);
    return count;
}
