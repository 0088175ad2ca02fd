/*
 * Builds a library transform around a shape, and finds the shape again from a transform or from
 * any other geometry.
 */
#include "engine/physics/library/krGeometryTransform.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

dGeomID CreateGeometryTransform(dGeomID shape)
{
    dGeomID transform = dCreateGeomTransform(nullptr);
    dGeomTransformSetInfo(transform, 1);
    dGeomTransformSetCleanup(transform, 1);
    dGeomTransformSetGeom(transform, shape);
    return transform;
}

dGeomID ShapeOf(dGeomID geometry)
{
    // A null geometry passes through unchanged.
    if (!geometry || dGeomGetClass(geometry) != dGeomTransformClass) return geometry;
    return dGeomTransformGetGeom(geometry);
}

#pragma GCC diagnostic pop
