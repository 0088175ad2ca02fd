#pragma once
// The one entry through which the engine tests a pair of library geometries.
//
// The library keeps one cache of collider state for all its triangle-mesh tests,
// and a geometry-transform test points its shape at the transform's place for
// the length of the test. So every test that involves a triangle mesh or a
// geometry transform, on whichever thread, runs under one narrow-phase spin lock
// (rank TriangleMesh of the program's lock order); other pairs run unlocked.
// Triangle-filter handlers run under that lock and must not start a test that
// takes it again.
#include <ode/ode.h>

// dCollide with these guards: no contacts when fewer than one is asked for, for
// a missing geometry, or when either side is a triangle mesh (also inside a
// transform) whose data is not built; points whose place, normal or depth is
// not a finite number are left out; a ray against a primitive shape keeps its
// first-contact and back-face-culling meaning (krRayPrimitiveRules.h).
int CollideLibraryPair(dGeomID first, dGeomID second, int maxContacts, dContactGeom* contacts, int stride);
