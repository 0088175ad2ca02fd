#pragma once
// What the decal pools and the car shadow share about the world triangles the
// physics reports against their probes: the unit normal by the fast inverse
// square root, the grey shade of a facing, and the guarded list the collision
// workers append to.
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

class krGeometry;

// The corners of one mesh triangle in world space, in the mesh's order.
using krTriangleCorners = std::array<krVertex, 3>;

// (b - a) x (c - a) scaled to about unit length; none for a triangle without
// area (or with corners that are no numbers), which nothing gathers.
std::optional<krVertex> DecalTriangleNormal(const krTriangleCorners& corners);

// The grey level 255 x facing toward zero, the facing held to [0, 1] first.
uint8_t DecalShade(float facing);

// The corners of the contact's mesh triangle; false when the mesh is none.
bool FetchContactTriangle(const krGeometry* mesh, int32_t triangle, krTriangleCorners& corners);

// A list the collision workers append to while the main thread reads or
// empties it.
template <class T> class krGuardedList
{
public:
    void Add(const T& item)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        items_.push_back(item);
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        items_.clear();
    }
    std::vector<T> Copy() const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return items_;
    }
    size_t Size() const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return items_.size();
    }

private:
    mutable std::mutex lock_;
    std::vector<T> items_;
};
