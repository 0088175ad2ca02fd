// The sphere overlap and the plane transform.
#include "engine/core/math/krPlane.h"
#include "engine/core/math/krSphere.h"

#include <gtest/gtest.h>

namespace
{

TEST(krSphere, SpheresOverlapUpToTouching)
{
    struct Case
    {
        krSphere first, second;
        bool overlap;
    };
    // Overlap holds up to touching: distance 2 equals radii 1 + 1, while 2.001 does not. Case 3
    // touches at 1.5 = 1 + 0.5, and the last case is 3 apart against a radius sum of 2.5.
    const Case cases[] = {
        {{{0, 0, 0, 0}, 1.0f}, {{2, 0, 0, 0}, 1.0f}, true},
        {{{0, 0, 0, 0}, 1.0f}, {{2.001f, 0, 0, 0}, 1.0f}, false},
        {{{0, 0, 0, 99}, 1.0f}, {{0, 0, 1.5f, -99}, 0.5f}, true}, // w is not read
        {{{1, 1, 1, 0}, 0.0f}, {{1, 1, 1, 0}, 0.0f}, true},
        {{{0, 0, 0, 0}, 0.5f}, {{0, -3, 0, 0}, 2.0f}, false},
    };
    for (const Case& c : cases)
    {
        // Each pair is tried both ways round, so Overlaps must be symmetric.
        EXPECT_EQ(c.first.Overlaps(c.second), c.overlap) << &c - cases;
        EXPECT_EQ(c.second.Overlaps(c.first), c.overlap) << &c - cases;
    }
}

TEST(TransformPlane, ThePlaneMovesWithTheTransform)
{
    struct Case
    {
        krPlane plane;
        krMatrix34 transform;
        krPlane expected;
    };
    // A quarter turn about z (x -> y) then a shift of (0, 0, 2).
    const krMatrix34 turn{{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 2}}};
    // Planes are stored as (a, b, c, d) with a x + b y + c z + d = 0, so y = 0 shifted by 5 along
    // y becomes y = 5, stored as (0, 1, 0, -5). Under turn, a point (x, y, z) goes to (-y, x, z +
    // 2).
    const Case cases[] = {
        {{0, 1, 0, 0}, {{{1, 0, 0, 0}, {0, 1, 0, 5}, {0, 0, 1, 0}}}, {0, 1, 0, -5}},
        {{1, 0, 0, -3}, krMatrix34::Identity, {1, 0, 0, -3}},
        {{1, 0, 0, -3}, turn, {0, 1, 0, -3}}, // x = 3 becomes y = 3
        {{0, 0, 1, -1}, turn, {0, 0, 1, -3}}, // z = 1 becomes z = 3
    };
    for (const Case& c : cases)
    {
        // Filling out with 9s forces every component to be written, and the returned reference
        // must be out itself.
        krPlane out{9, 9, 9, 9};
        const krPlane& result = TransformPlane(c.plane, out, c.transform);
        EXPECT_EQ(&result, &out);
        EXPECT_NEAR(out.a, c.expected.a, 1e-6f) << &c - cases;
        EXPECT_NEAR(out.b, c.expected.b, 1e-6f) << &c - cases;
        EXPECT_NEAR(out.c, c.expected.c, 1e-6f) << &c - cases;
        EXPECT_NEAR(out.d, c.expected.d, 1e-6f) << &c - cases;
    }
}

} // namespace
