#pragma once
// A plane a x + b y + c z + d = 0, and its image under a transform.
#include "engine/core/math/krMatrix.h"

struct krPlane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// The plane carried along by the point transform p -> R p + t that the
// matrix holds (by the transposed inverse); out is also the result. A matrix
// without an inverse gives what the inverse's fallback gives.
krPlane& TransformPlane(const krPlane& plane, krPlane& out, const krMatrix34& matrix);
