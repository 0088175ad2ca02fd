#pragma once
// The ray the vis-node placement probes the level with.
#include "engine/core/math/krVertex.h"

#include <functional>

// The nearest hit of a probe ray.
struct krVisRayHit
{
    krVertex position{0.0f, 0.0f, 0.0f, 0.0f};
    krVertex normal{0.0f, 0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
};
// Casts a ray of the length from start along the unit direction; true and the
// hit when something was hit.
using krVisProbe =
    std::function<bool(const krVertex& start, const krVertex& direction, float length, krVisRayHit& hit)>;
