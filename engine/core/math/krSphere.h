#pragma once
// A sphere as the light code keeps it: the centre (w not read) and the radius.
#include "engine/core/math/krVertex.h"

struct krSphere
{
    krVertex centre;
    float radius = 0.0f;

    // Spheres that just touch overlap. In single precision, as every caller
    // compares.
    bool Overlaps(const krSphere& other) const
    {
        const float reach = radius + other.radius;
        return DistanceSquared(centre, other.centre) <= reach * reach;
    }
};
