#pragma once
// The solid shapes. Each is made in no space with the wrapper as the library
// geometry's user data; size operations act on the shape itself, inside its
// transform once an offset is set. A negative or invalid size is replaced by 0
// with a console line.
#include "engine/physics/world/krGeometry.h"

#include <cstdint>
#include <span>

class krSphereGeometry : public krGeometry
{
public:
    explicit krSphereGeometry(float radius);
    void SetRadius(float radius);
    float GetRadius() const;
};

class krBoxGeometry : public krGeometry
{
public:
    explicit krBoxGeometry(const krVertex& halfExtents);
    void SetHalfExtents(const krVertex& halfExtents);
    krVertex GetHalfExtents() const;
    // The eight corners in world space in krBox's corner order, and the corner
    // pairs of the twelve edges.
    void GetCorners(std::span<krVertex, 8> corners, std::span<int32_t, 24> edges) const;
};

// A capsule ("line-swept sphere") along the local z axis; length is the length
// of its cylinder without the caps.
class krLSSGeometry : public krGeometry
{
public:
    krLSSGeometry(float radius, float length);
    // Each keeps the other parameter.
    void SetRadius(float radius);
    void SetLength(float length);
    float GetRadius() const;
    float GetLength() const;
};
