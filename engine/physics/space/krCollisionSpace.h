#pragma once
// The broad phase of a physics world: it holds the world's geometries and hands
// the candidate pairs of a pass to a near callback. Library geometries stay in no
// library space; the world reaches its space only through these operations.
#include "engine/core/math/krVertex.h"

#include <memory>
#include <ode/ode.h>

class krCollisionSpace
{
public:
    virtual ~krCollisionSpace() = default;

    // The geometry joins the space, placed by its current bounding box. A static
    // geometry is never tested against another static one; the mark holds as long
    // as the geometry stays in the space.
    virtual void Add(dGeomID geometry, bool isStatic) = 0;
    virtual void Remove(dGeomID geometry) = 0;
    virtual bool Contains(dGeomID geometry) const = 0;
    // The geometry moved or changed size; the space places it again before its
    // next pass. Geometries outside the space are ignored. Any thread.
    virtual void Dirty(dGeomID geometry) = 0;
    // Every candidate pair of the space, each once.
    virtual void Collide(void* data, dNearCallback* callback) = 0;
    // The geometry (in the space or not) against the space, on the calling thread.
    virtual void Collide2(void* data, dGeomID geometry, dNearCallback* callback) = 0;
    // How deep the block that holds the geometry lies; 0 for the top and for a
    // geometry outside the space.
    virtual int GetBlockDepth(dGeomID geometry) const = 0;
    // Made in threaded mode: passes may run the near callback on several threads,
    // so the world defers its handlers' state changes to the end of the pass.
    virtual bool IsMulticore() const { return false; }
};

// Makes the space of a level: its centre, its extents (half sizes) and the depth
// of its tree.
using krCollisionSpaceFactory = std::unique_ptr<krCollisionSpace> (*)(const krVertex& center,
                                                                      const krVertex& extents, int32_t depth);
