#pragma once
// A rotation as a quaternion (x, y, z, w), w the scalar part. A unit quaternion
// stands for the rotation whose matrix has the rows
//   (1 - 2y² - 2z², 2(xy - zw),     2(xz + yw)),
//   (2(xy + zw),     1 - 2x² - 2z², 2(yz - xw)),
//   (2(xz - yw),     2(yz + xw),     1 - 2x² - 2y²),
// applied to column vectors.
#include "engine/core/math/krMatrix.h"

struct krQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const krQuaternion Identity;

    // Sets this quaternion from the upper-left 3x3 block of a matrix given as
    // rows of four floats (a fourth column or row is ignored) and returns it.
    // For a rotation matrix R(q) the result is q or -q. Computed in single
    // precision with an approximate square root (relative error below 5e-6),
    // not normalised: the identity gives w = 1.0000044.
    krQuaternion& FromMatrix(const float (*rows)[4]);
    krQuaternion& FromMatrix(const krMatrix33& matrix) { return FromMatrix(matrix.m); }
    krQuaternion& FromMatrix(const krMatrix34& matrix) { return FromMatrix(matrix.m); }
    krQuaternion& FromMatrix(const krMatrix44& matrix) { return FromMatrix(matrix.m); }
};

static_assert(sizeof(krQuaternion) == 16);

inline constexpr krQuaternion krQuaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};
