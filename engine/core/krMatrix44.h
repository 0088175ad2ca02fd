#pragma once
// A 4x4 matrix, four rows of four floats, row-major.

struct krMatrix44
{
    float m[4][4] = {};

    static const krMatrix44 Identity;
    static const krMatrix44 Zero;

    // Gauss-Jordan inverse into result (which may be this matrix) and returns it.
    // A singular matrix is not an error: result becomes a copy of this matrix.
    krMatrix44& Inverse(krMatrix44& result) const;
};

static_assert(sizeof(krMatrix44) == 64);

inline constexpr krMatrix44 krMatrix44::Identity{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
inline constexpr krMatrix44 krMatrix44::Zero{};
