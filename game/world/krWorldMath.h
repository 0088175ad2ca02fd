#pragma once
// Small vector helpers the world's objects share.
#include "engine/core/math/krVertex.h"

// x, y and z only.
inline float krDot3(const krVertex& a, const krVertex& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
