#pragma once
// A 3x3 matrix held as three rows of four floats; the fourth float of each row
// is padding that the operations leave alone. Orientation matrices keep their
// basis axes in the columns: column 0 is X, column 1 Y, column 2 Z.
#include "engine/core/krVertex.h"

struct krMatrix33
{
    float m[3][4] = {};

    static const krMatrix33 Identity;

    krVertex GetColumn(int column) const { return {m[0][column], m[1][column], m[2][column], 0.0f}; }
    void SetColumn(int column, const krVertex& v)
    {
        m[0][column] = v.x;
        m[1][column] = v.y;
        m[2][column] = v.z;
    }
};

static_assert(sizeof(krMatrix33) == 48);

inline constexpr krMatrix33 krMatrix33::Identity{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
