#pragma once
// An axis-aligned box: it spans center - halfExtents to center + halfExtents.
//
// Corners are numbered by the sign of the half extent added on x, y and z:
// 0 (-,-,-), 1 (+,-,-), 2 (+,+,-), 3 (-,+,-), 4 (-,-,+), 5 (+,-,+), 6 (+,+,+), 7 (-,+,+).
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <span>

struct krBox
{
    krVertex center;
    krVertex halfExtents;

    // Inside or on the surface.
    bool ContainsPoint(const krVertex& point) const;

    // The eight corners (w = 0) in corner order.
    void GetCorners(std::span<krVertex, 8> corners) const;
    // The corners and the corner-index pairs of the twelve edges.
    void GetCornersAndEdges(std::span<krVertex, 8> corners, std::span<int32_t, 24> edges) const;
};

static_assert(sizeof(krBox) == 32);

// The corner indices of the box's twelve triangles.
void GetBoxTriangleIndices(std::span<int16_t, 36> indices);
