/*
 * Cuts the contact count of a pair that holds a ray to what the ray's culling and first-contact
 * settings allow, on whichever side of the pair the ray stands.
 */
#include "engine/physics/library/krRayPrimitiveRules.h"

namespace
{

// Depth of the point inside the shape (positive inside); 0 for shapes the
// rule leaves alone.
dReal PrimitivePointDepth(dGeomID shape, int shapeClass, const dVector3 point)
{
    switch (shapeClass)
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

int RayAgainstPrimitive(dGeomID ray, dGeomID shape, int shapeClass, int count)
{
    // No points means there is nothing to trim, and the library already applies both settings to
    // meshes.
    if (count == 0 || shapeClass == dTriMeshClass) return count;
    if (dGeomRayGetBackfaceCull(ray))
    {
        dVector3 start, direction;
        dGeomRayGet(ray, start, direction);
        // A start exactly on the surface has depth 0 and is kept, and classes with no depth rule
        // also give 0.
        if (PrimitivePointDepth(shape, shapeClass, start) > 0) return 0;
    }
    return dGeomRayGetFirstContact(ray) && count > 1 ? 1 : count;
}

} // namespace

int ApplyRayPrimitiveRules(dGeomID first, int firstClass, dGeomID second, int secondClass, int count)
{
    if (firstClass == dRayClass) return RayAgainstPrimitive(first, second, secondClass, count);
    if (secondClass == dRayClass) return RayAgainstPrimitive(second, first, firstClass, count);
    return count;
}
