#include "engine/core/math/krPlane.h"

krPlane& TransformPlane(const krPlane& plane, krPlane& out, const krMatrix34& matrix)
{
    const auto& m = matrix.m;
    // The transform as a row-vector matrix.
    const krMatrix44 forward{{{m[0][0], m[1][0], m[2][0], 0.0f},
                              {m[0][1], m[1][1], m[2][1], 0.0f},
                              {m[0][2], m[1][2], m[2][2], 0.0f},
                              {m[0][3], m[1][3], m[2][3], 1.0f}}};
    krMatrix44 inverse;
    forward.Inverse(inverse);
    const float in[4] = {plane.a, plane.b, plane.c, plane.d};
    float result[4] = {};
    // By the transpose of the inverse, as a row vector.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            result[j] += in[i] * inverse.m[j][i];
    out = {result[0], result[1], result[2], result[3]};
    return out;
}
