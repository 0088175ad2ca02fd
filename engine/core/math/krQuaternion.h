#pragma once
// A rotation as a quaternion (x, y, z, w), w the scalar part. A unit quaternion
// stands for the rotation whose matrix has the rows
//   (1 - 2y² - 2z², 2(xy - zw),     2(xz + yw)),
//   (2(xy + zw),     1 - 2x² - 2z², 2(yz - xw)),
//   (2(xz - yw),     2(yz + xw),     1 - 2x² - 2y²),
// applied to column vectors.

struct krQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const krQuaternion Identity;
};

static_assert(sizeof(krQuaternion) == 16);

inline constexpr krQuaternion krQuaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};
