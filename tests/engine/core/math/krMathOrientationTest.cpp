/*
 * Verifies the OrientationFrom functions. The direction lands in the Z column and an up vector or
 * second vector lands in Y. The columns form a right-handed orthonormal basis, and a fixed
 * fallback supplies X when the direction lies along the up axis or the two vectors are parallel.
 */
#include "engine/core/math/krMathOrientation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void ExpectVertex(const krVertex& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(krMathOrientation, ForwardIsIdentity)
{
    // Every row is compared across all four stored columns, so the padding column must match
    // Identity too.
    const krMatrix33 m = OrientationFromDirection(krVertex::UnitZ);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(m.m[row][col], krMatrix33::Identity.m[row][col]);
}

TEST(krMathOrientation, DirectionAlongUpTakesTheZeroLengthConvention)
{
    // Along UnitY, X takes the fallback (0, 0, -1) and Y comes out as (-1, 0, 0), which equals Z x
    // X.
    const krMatrix33 m = OrientationFromDirection(krVertex::UnitY);
    ExpectVertex(m.GetColumn(0), 0, 0, -1);
    ExpectVertex(m.GetColumn(1), -1, 0, 0);
    ExpectVertex(m.GetColumn(2), 0, 1, 0);
}

// A reflection (determinant -1) would turn every quaternion taken from it into garbage.
TEST(krMathOrientation, ResultsAreRotations)
{
    const float s = 1.0f / std::sqrt(14.0f);
    const krVertex d{1 * s, 2 * s, 3 * s};
    const krVertex v{0.3f, -0.8f, 0.52f};
    const krMatrix33 cases[] = {
        OrientationFromDirection(d),
        OrientationFromDirectionUp(d, krVertex{0.6f, 0.0f, 0.8f}),
        OrientationFromTwoVectors(v.Normalized(), d),
    };
    for (const krMatrix33& m : cases)
    {
        const krVertex x = m.GetColumn(0), y = m.GetColumn(1), z = m.GetColumn(2);
        EXPECT_NEAR(Dot(x, y), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(y, z), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(x, z), 0.0f, 1e-6f);
        // A triple product of 1 rules out a reflection, which would give -1.
        EXPECT_NEAR(Dot(Cross(x, y), z), 1.0f, 1e-6f);
    }
    ExpectVertex(cases[0].GetColumn(2), d.x, d.y, d.z);
    ExpectVertex(cases[2].GetColumn(1), d.x, d.y, d.z);
}

TEST(krMathOrientation, CallersUpVectorBecomesY)
{
    // Y takes the caller's up vector, and X then equals Y x Z = (1, 0, 0) x (0, 0, 1) = (0, -1,
    // 0).
    const krMatrix33 m = OrientationFromDirectionUp(krVertex::UnitZ, krVertex::UnitX);
    ExpectVertex(m.GetColumn(0), 0, -1, 0);
    ExpectVertex(m.GetColumn(1), 1, 0, 0);
}

TEST(krMathOrientation, TwoVectors)
{
    const krMatrix33 m = OrientationFromTwoVectors(krVertex::UnitZ, krVertex::UnitY);
    ExpectVertex(m.GetColumn(0), 1, 0, 0);
    ExpectVertex(m.GetColumn(1), 0, 1, 0);
    ExpectVertex(m.GetColumn(2), 0, 0, 1);

    // Parallel inputs: X takes the zero-length convention, Z follows from it.
    const krMatrix33 p = OrientationFromTwoVectors(krVertex::UnitY, krVertex::UnitY);
    ExpectVertex(p.GetColumn(0), 0, 0, -1);
    // (1, 0, 0) is X x Y for X = (0, 0, -1) and Y = (0, 1, 0).
    ExpectVertex(p.GetColumn(2), 1, 0, 0);
}

} // namespace
