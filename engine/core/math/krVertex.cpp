/*
 * Length is the square root of LengthSquared; Normalized divides x, y and z by it, testing only
 * for exactly zero length.
 */
#include "engine/core/math/krVertex.h"

#include <cmath>

float krVertex::Length() const
{
    return std::sqrt(LengthSquared());
}

krVertex krVertex::Normalized() const
{
    const float length = Length();
    if (length == 0.0f) return {0.0f, 0.0f, -1.0f, 0.0f};
    return {x / length, y / length, z / length, 0.0f};
}

krVertex Cross(const krVertex& a, const krVertex& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
