#pragma once
// A box placed by a matrix: the centre mapped as a point, each world half
// extent the sum of the absolute rotated local half extents, so the result
// holds the turned box.
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"

#include <cmath>

inline krBox TransformBox(const krBox& box, const krMatrix34& p)
{
    const krVertex& h = box.halfExtents;
    krBox out;
    out.center = p.TransformPoint(box.center);
    out.halfExtents = {std::fabs(p.m[0][0] * h.x) + std::fabs(p.m[0][1] * h.y) + std::fabs(p.m[0][2] * h.z),
                       std::fabs(p.m[1][0] * h.x) + std::fabs(p.m[1][1] * h.y) + std::fabs(p.m[1][2] * h.z),
                       std::fabs(p.m[2][0] * h.x) + std::fabs(p.m[2][1] * h.y) + std::fabs(p.m[2][2] * h.z),
                       0.0f};
    return out;
}
