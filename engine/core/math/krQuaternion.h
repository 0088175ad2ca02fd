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

    // The rotation matrix of this unit quaternion (rows as above).
    krMatrix33 ToMatrix() const;

    // Spherical interpolation from this quaternion toward to along the shorter
    // arc, t taken within [0, 1]; nearly equal ends blend linearly. The result is
    // normalised into out, which may be either input, and returned.
    krQuaternion& Slerp(krQuaternion& out, const krQuaternion& to, float t) const;

    // The angle in radians, within (-pi, pi], and the vector part scaled by
    // 1 / sqrt(|q|): for a unit quaternion the axis has length sin(angle / 2),
    // it is not a unit vector. Near-zero quaternions give angle 0 about z.
    void ToAxisAngle(float axis[3], float& angle) const;

    krQuaternion Conjugate() const { return {-x, -y, -z, w}; }
    // The Hamilton product: b is applied first, then a.
    friend krQuaternion operator*(const krQuaternion& a, const krQuaternion& b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
};

static_assert(sizeof(krQuaternion) == 16);

inline constexpr krQuaternion krQuaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

inline krMatrix33 krQuaternion::ToMatrix() const
{
    krMatrix33 r;
    r.m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    r.m[0][1] = 2.0f * (x * y - z * w);
    r.m[0][2] = 2.0f * (x * z + y * w);
    r.m[1][0] = 2.0f * (x * y + z * w);
    r.m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    r.m[1][2] = 2.0f * (y * z - x * w);
    r.m[2][0] = 2.0f * (x * z - y * w);
    r.m[2][1] = 2.0f * (y * z + x * w);
    r.m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    return r;
}
