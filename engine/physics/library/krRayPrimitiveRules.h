#pragma once
// The library honours a ray's first-contact and back-face-culling settings
// only against triangle meshes. These rules give them the same meaning against
// boxes, spheres, capsules and planes: a culling ray that starts inside the
// shape meets only its back faces and touches nothing, and a first-contact ray
// keeps one point.
#include <ode/ode.h>

// The number of points kept of count, for a pair that may hold a ray; the
// classes are the geometries' dGeomGetClass, which the caller knows already.
int ApplyRayPrimitiveRules(dGeomID first, int firstClass, dGeomID second, int secondClass, int count);
