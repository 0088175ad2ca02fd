/*
 * Pins down krBox, built from a center and half extents, against hand-worked numbers. It covers
 * which points count as inside, the fixed order GetCorners writes its eight corners in, that
 * GetCornersAndEdges pairs those corners into the twelve edges, and that GetBoxTriangleIndices
 * gives two outward-facing triangles per face. The edge and triangle checks index into the corner
 * array, so they only make sense with the corner order the second test fixes.
 */
#include "engine/core/math/krBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace
{

const krBox box{{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}}; // spans (0,0,0) to (2,4,6)

TEST(krBox, ContainsPoint)
{
    struct Case
    {
        krVertex point;
        bool inside;
    };
    // Points on the faces and corners count as inside; moving 0.01 past any face on any axis puts
    // a point outside.
    const Case cases[] = {
        {{1, 2, 3}, true},      {{0, 0, 0}, true},       {{2, 4, 6}, true},      {{2, 1, 3}, true},
        {{2.01f, 2, 3}, false}, {{1, -0.01f, 3}, false}, {{1, 2, 6.01f}, false}, {{-1, -1, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.ContainsPoint(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(krBox, CornersInOrder)
{
    krVertex corners[8];
    box.GetCorners(corners);
    // Corners 0 to 3 run around the z = 0 face and corners 4 to 7 repeat them at z = 6, so corner
    // i + 4 sits straight above corner i; w stays 0.
    const float expected[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0},
                                  {0, 0, 6}, {2, 0, 6}, {2, 4, 6}, {0, 4, 6}};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_EQ(corners[i].y, expected[i][1]) << i;
        EXPECT_EQ(corners[i].z, expected[i][2]) << i;
        EXPECT_EQ(corners[i].w, 0.0f) << i;
    }
}

// Counts the axes on which two vertices differ, ignoring w; a result of 1 means the two points lie
// on a line parallel to an axis.
int DifferingAxes(const krVertex& a, const krVertex& b)
{
    return (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
}

TEST(krBox, EdgesAreTheTwelveBoxEdges)
{
    krVertex corners[8];
    int32_t edges[24];
    box.GetCornersAndEdges(corners, edges);
    std::set<std::pair<int, int>> seen;
    for (int e = 0; e < 12; ++e)
    {
        const int a = edges[2 * e], b = edges[2 * e + 1];
        ASSERT_TRUE(a >= 0 && a < 8 && b >= 0 && b < 8);
        // Of the 28 corner pairs, exactly 12 differ on one axis, so twelve distinct such pairs
        // must be the box edges.
        EXPECT_EQ(DifferingAxes(corners[a], corners[b]), 1) << a << "-" << b;
        // minmax makes 3-5 and 5-3 one entry, so a repeated edge would shrink the set below 12.
        seen.insert(std::minmax(a, b));
    }
    EXPECT_EQ(seen.size(), 12u);
}

// Every triangle lies on one face, faces outward, and each face gets two.
TEST(krBox, TrianglesCoverEachFaceFacingOutward)
{
    krVertex corners[8];
    box.GetCorners(corners);
    int16_t triangles[36];
    GetBoxTriangleIndices(triangles);
    std::multiset<std::pair<int, int>> faces; // axis, side
    for (int t = 0; t < 12; ++t)
    {
        const krVertex& a = corners[triangles[3 * t]];
        const krVertex& b = corners[triangles[3 * t + 1]];
        const krVertex& c = corners[triangles[3 * t + 2]];
        // A positive dot product with the centroid's offset from the center means this winding
        // makes Cross point out of the box.
        const krVertex normal = Cross(b - a, c - a);
        const krVertex outward = (a + b + c) * (1.0f / 3.0f) - box.center;
        EXPECT_GT(normal.x * outward.x + normal.y * outward.y + normal.z * outward.z, 0.0f) << t;
        const float n[3] = {normal.x, normal.y, normal.z};
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(n[k]) > std::fabs(n[axis])) axis = k;
        // Exactly one non-zero normal component shows the triangle lies in a face rather than
        // cutting across the box.
        EXPECT_EQ(DifferingAxes(normal, krVertex{}), 1) << t;
        // The key is the dominant axis and whether the normal points toward its positive side.
        faces.insert({axis, n[axis] > 0});
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(faces.count({axis, side}), 2u) << axis << " " << side;
}

} // namespace
