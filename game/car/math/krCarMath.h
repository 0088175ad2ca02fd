#pragma once
// The transform steps the car's update, physics sync and contacts share: turns
// about a matrix's own axes, moves in its own frame, and a frame's axes and
// origin.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/cardata/krWheelSettings.h"

#include <algorithm>
#include <cmath>

// Speeds times this are km/h.
inline constexpr float kKmhPerUnit = 0.27f;

// A configuration variable, read at each use.
inline float CarVariable(const krPropertyTable& settings, const char16_t* name, float fallback)
{
    return settings.Get(name).GetFloat(fallback);
}

// (axis sin(angle / 2), cos(angle / 2)) for a unit axis.
inline krQuaternion QuaternionFromAxisAngle(const krVertex& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// The translation moves by v given in the matrix's own axes.
inline void TranslateLocal(krMatrix34& m, const krVertex& v)
{
    const krVertex moved = m.GetRotation() * v;
    m.m[0][3] += moved.x;
    m.m[1][3] += moved.y;
    m.m[2][3] += moved.z;
}

// The rotation turns about its own axis by the angle; the translation stays.
inline void TurnLocal(krMatrix34& m, const krVertex& axis, float angle)
{
    const krMatrix33 turned = m.GetRotation() * QuaternionFromAxisAngle(axis, angle).ToMatrix();
    m = krMatrix34::FromRotation(turned, m.GetTranslation());
}

// x moves towards y at the rate: x + (y - x) clamp(rate, 0, 1).
inline float Approach(float x, float y, float rate)
{
    return x + (y - x) * std::clamp(rate, 0.0f, 1.0f);
}

inline krVertex Scaled(const krVertex& v, float s)
{
    return {v.x * s, v.y * s, v.z * s, 0.0f};
}

// The unit vector, or the fallback for a zero vector.
inline krVertex UnitOr(const krVertex& v, const krVertex& fallback)
{
    const float length = v.Length();
    return length > 0.0f ? Scaled(v, 1.0f / length) : fallback;
}

// The squared distance from the point to the segment, its ends included.
inline float SegmentDistanceSquared(const krVertex& p, const krVertex& a, const krVertex& b)
{
    const krVertex ab{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    const krVertex ap{p.x - a.x, p.y - a.y, p.z - a.z, 0.0f};
    const float length = Dot(ab, ab);
    const float t = length > 0.0f ? std::clamp(Dot(ap, ab) / length, 0.0f, 1.0f) : 0.0f;
    const krVertex nearest{a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t, 0.0f};
    return DistanceSquared(p, nearest);
}

// v in the frame of a rotation (its transpose applied).
inline krVertex IntoFrame(const krMatrix33& rotation, const krVertex& v)
{
    return rotation.Transposed() * v;
}

// The rotation's unit quaternion.
inline krQuaternion QuaternionOf(const krMatrix34& m)
{
    krQuaternion q;
    q.FromMatrix(m);
    return q;
}

inline krQuaternion QuaternionOf(const krMatrix33& m)
{
    krQuaternion q;
    q.FromMatrix(m);
    return q;
}

// The wheel's steering lock at the speed. Equal corner speeds would divide by
// nothing: at or above them the lock is the second angle, below the first.
inline float SteerLockAt(float angle0, float angle1, float vel0, float vel1, float speed)
{
    const float t =
        vel1 == vel0 ? (speed >= vel0 ? 1.0f : 0.0f) : std::clamp((speed - vel0) / (vel1 - vel0), 0.0f, 1.0f);
    return angle0 + (angle1 - angle0) * t;
}

inline float SteerLock(const krWheelSettings& wheel, float speed)
{
    return SteerLockAt(wheel.SteerAngle0, wheel.SteerAngle1, wheel.SteerVel0, wheel.SteerVel1, speed);
}

// A rotation from another machine made unit length: scaled by its largest
// component first, so that no square overflows or vanishes on the way. False
// (and q untouched) for one without any rotation in it.
inline bool MakeUnitRotation(krQuaternion& q)
{
    const float largest = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), std::fabs(q.w)});
    if (!(largest > 0.0f)) return false;
    krQuaternion scaled{q.x / largest, q.y / largest, q.z / largest, q.w / largest};
    const float length =
        std::sqrt(scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z + scaled.w * scaled.w);
    q = {scaled.x / length, scaled.y / length, scaled.z / length, scaled.w / length};
    return true;
}
