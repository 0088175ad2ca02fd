/*
 * Geometry for krBox. Containment uses the squared distance from the box; the corners come from a
 * sign table, and fixed edge and triangle index tables are copied out for drawing.
 */
#include "engine/core/math/krBox.h"

#include <algorithm>

namespace
{

constexpr float kCornerSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// Index pairs: first the ring 0-1-5-4 where y is minus, then the ring 3-2-6-7 where y is plus,
// then the four edges joining them: 3-0, 2-1, 6-5 and 7-4.
constexpr int32_t kEdges[24] = {0, 1, 1, 5, 5, 4, 4, 0, 3, 2, 2, 6, 6, 7, 7, 3, 3, 0, 2, 1, 6, 5, 7, 4};

// Six faces, two triangles each, as corner-index triples.
constexpr int16_t kTriangles[36] = {0, 2, 1, 0, 3, 2, 3, 0, 4, 3, 4, 7, 2, 3, 6, 3, 7, 6,
                                    1, 2, 5, 2, 6, 5, 0, 1, 4, 1, 5, 4, 4, 5, 7, 5, 6, 7};

// Squared distance from the closed interval [lo, hi] along one axis.
float AxisDistanceSquared(float p, float center, float half)
{
    const float lo = center - half;
    const float hi = center + half;
    // Example: p = 5, center 0, half 2 gives lo -2 and hi 2; p lies 3 past hi, so the result is 9.
    if (lo > p) return (p - lo) * (p - lo);
    if (p > hi) return (p - hi) * (p - hi);
    return 0.0f;
}

} // namespace

bool krBox::ContainsPoint(const krVertex& point) const
{
    const float sum = AxisDistanceSquared(point.x, center.x, halfExtents.x) +
                      AxisDistanceSquared(point.y, center.y, halfExtents.y) +
                      AxisDistanceSquared(point.z, center.z, halfExtents.z);
    // No term is negative, so the sum is 0 only when the point lies within the closed interval on
    // all three axes.
    return sum <= 0.0f;
}

void krBox::GetCorners(std::span<krVertex, 8> corners) const
{
    for (int i = 0; i < 8; ++i)
    {
        const auto& s = kCornerSigns[i];
        corners[i] = {center.x + s[0] * halfExtents.x, center.y + s[1] * halfExtents.y,
                      center.z + s[2] * halfExtents.z, 0.0f};
    }
}

void krBox::GetCornersAndEdges(std::span<krVertex, 8> corners, std::span<int32_t, 24> edges) const
{
    GetCorners(corners);
    // The edge table is the same for every box; only the corners depend on this box.
    std::copy(std::begin(kEdges), std::end(kEdges), edges.begin());
}

void GetBoxTriangleIndices(std::span<int16_t, 36> indices)
{
    std::copy(std::begin(kTriangles), std::end(kTriangles), indices.begin());
}
