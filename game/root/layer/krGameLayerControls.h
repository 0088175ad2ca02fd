#pragma once
// What the game layer's developer controls share: key codes by their engine
// names, turns about the world axes, and the first slot's camera and car.
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/devices/input/krKeyNames.h"

#include <cmath>
#include <cstdint>

// The code of a "KRK_..." name; 0 for an unknown name.
inline int32_t GameKeyCode(const char16_t* name)
{
    const auto found = KeyNameTable().find(krString(name));
    return found == KeyNameTable().end() ? 0 : found->second;
}

enum class krAxis
{
    X,
    Y,
    Z
};

// The turn by angle radians about the axis.
inline krQuaternion AxisTurn(krAxis axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    krQuaternion q{0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f)};
    (axis == krAxis::X ? q.x : axis == krAxis::Y ? q.y : q.z) = s;
    return q;
}

// Row r of the quaternion's rotation matrix.
inline krVertex RotationRow(const krQuaternion& q, int r)
{
    const krMatrix33 m = q.ToMatrix();
    return {m.m[r][0], m.m[r][1], m.m[r][2], 0.0f};
}

inline constexpr float kRadiansToDegrees = 57.29578f;
// Radians of turn per mouse unit.
inline constexpr float kMouseTurn = 0.0175f;
