#pragma once
// What the collision debug view and the collision statistics read of one
// level object: its placement and box, and its static collision geometry when
// the physics library has one for it. The world geometry hands the view one
// record per node object, in node-table order.
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

struct krMeshTriangle;

struct krWorldGeometryObject
{
    // Object space to world: row i dotted with (x, y, z, 1) is world coordinate i.
    krMatrix34 transform = krMatrix34::Identity;
    krBox worldBox;
    // False for a node whose region has no triangles: it is neither drawn nor counted.
    bool hasGeometry = false;
    // The geometry takes part in collision.
    bool enabled = false;
    // The quad-tree level of the block that holds it; 0 in no space.
    int32_t spaceLevel = 0;
    // Object-space vertices (w ignored) and triangles of three vertex indices,
    // as the collision geometry holds them; the view skips a triangle that
    // names a vertex outside the array.
    const krVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    const krMeshTriangle* triangles = nullptr;
    int32_t triangleCount = 0;
};
