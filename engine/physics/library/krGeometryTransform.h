#pragma once
// The library's geometry transform: a geometry that places another one, its
// shape, inside itself. The library marks it deprecated in favour of offsets
// kept in the body, but the engine's offsets place a shape inside a geometry of
// its own whether or not it has a body, so they are built on transforms; these
// are the only calls that reach them.
#include <ode/ode.h>

// A transform in no space around the shape: contacts name the transform, and
// destroying the transform destroys the shape. The shape must be in no space and
// on no body.
dGeomID CreateGeometryTransform(dGeomID shape);

// The shape of a transform; the geometry itself for any other geometry.
dGeomID ShapeOf(dGeomID geometry);
