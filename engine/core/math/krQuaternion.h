#pragma once
// An orientation as a unit quaternion (x, y, z, w); the identity by default.

struct krQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

static_assert(sizeof(krQuaternion) == 16);
