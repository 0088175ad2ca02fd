#pragma once
// The length the drivers compare and budget with: 1 / the fast inverse square
// root of the squared length, in single precision, so a length of 1200 reads
// 1200.0011. Squared lengths of 1e-5 or less count as 0.
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krVertex.h"

inline float krFastLengthOfSquared(float squared)
{
    return squared <= 0.00001f ? 0.0f : 1.0f / krFastInverseSqrt(squared);
}

inline float krFastLength(const krVertex& v)
{
    return krFastLengthOfSquared(v.LengthSquared());
}
