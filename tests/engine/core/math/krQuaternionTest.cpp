/*
 * Exercises krQuaternion against worked single-precision numbers and against RotationOf, the
 * rotation matrix written out from the components. It covers FromMatrix on exact cases and 2000
 * random round trips, Slerp's clamping, shorter-arc choice and aliasing, and ToAxisAngle's
 * wrapping and clamping. It also checks RandomRotation's factor order and draw count, and
 * ToMatrix. Several tests reseed the shared generator and rely on SeedRandom restarting the same
 * sequence.
 */
#include "engine/core/math/krQuaternion.h"

#include "engine/core/math/krMath.h"
#include "engine/core/math/krRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

krMatrix34 Rows(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
                float a22)
{
    // Row-major 3x3 with a zero translation column.
    return {{{a00, a01, a02, 0.0f}, {a10, a11, a12, 0.0f}, {a20, a21, a22, 0.0f}}};
}

// R(q) as the quaternion's header gives it.
krMatrix34 RotationOf(const krQuaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // w is the scalar part. q and -q give the same matrix, which is why the round trip below
    // compares only up to sign.
    return Rows(1 - 2 * y * y - 2 * z * z, 2 * (x * y - z * w), 2 * (x * z + y * w), //
                2 * (x * y + z * w), 1 - 2 * x * x - 2 * z * z, 2 * (y * z - x * w), //
                2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * x * x - 2 * y * y);
}

void ExpectBits(const krQuaternion& q, float x, float y, float z, float w)
{
    // Exact in float32: the results are the text's worked numbers.
    EXPECT_EQ(q.x, x);
    EXPECT_EQ(q.y, y);
    EXPECT_EQ(q.z, z);
    EXPECT_EQ(q.w, w);
}

TEST(krQuaternionFromMatrix, WorkedCasesAreExactInSinglePrecision)
{
    const float one = 1.0000044f, half = 0.70710677f;
    struct Case
    {
        const char* name;
        krMatrix34 m;
        krQuaternion q;
    };
    // The last matrix sends x to y, y to z and z to x, a cycle whose quaternion has four nearly
    // equal components.
    const Case cases[] = {
        {"identity", Rows(1, 0, 0, 0, 1, 0, 0, 0, 1), {0, 0, 0, one}},
        {"180 about X", Rows(1, 0, 0, 0, -1, 0, 0, 0, -1), {one, 0, 0, 0}},
        {"180 about Y", Rows(-1, 0, 0, 0, 1, 0, 0, 0, -1), {0, one, 0, 0}},
        {"180 about Z", Rows(-1, 0, 0, 0, -1, 0, 0, 0, 1), {0, 0, one, 0}},
        {"90 about Y", Rows(0, 0, 1, 0, 1, 0, -1, 0, 0), {0, half, 0, half}},
        {"120 about the diagonal",
         Rows(0, 0, 1, 1, 0, 0, 0, 1, 0),
         {0.49999779f, 0.49999779f, 0.49999779f, 0.50000221f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        krQuaternion q{9, 9, 9, 9};
        // FromMatrix returns *this, and starting from 9s shows it writes all four components.
        EXPECT_EQ(&q.FromMatrix(c.m), &q);
        ExpectBits(q, c.q.x, c.q.y, c.q.z, c.q.w);

        // The translation column and a fourth row are never read.
        krMatrix44 moved{};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                moved.m[r][col] = c.m.m[r][col];
        moved.m[0][3] = 123.0f;
        moved.m[1][3] = -4e9f;
        moved.m[2][3] = NAN;
        moved.m[3][0] = moved.m[3][3] = 77.0f;
        ExpectBits(krQuaternion{}.FromMatrix(moved), c.q.x, c.q.y, c.q.z, c.q.w);
    }
}

TEST(krQuaternionFromMatrix, UnitQuaternionsComeBackUpToSign)
{
    // The fixed seed keeps the 2000 cases identical on every run.
    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    for (int i = 0; i < 2000; ++i)
    {
        // Four normally distributed components divided by their length give unit quaternions
        // spread over all directions.
        krQuaternion q{normal(random), normal(random), normal(random), normal(random)};
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
        const krQuaternion back = krQuaternion{}.FromMatrix(RotationOf(q));
        // FromMatrix may return either q or -q, so the sign of the dot product picks which one to
        // compare against.
        const float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(i);
        EXPECT_NEAR(back.x, sign * q.x, 5e-6f);
        EXPECT_NEAR(back.y, sign * q.y, 5e-6f);
        EXPECT_NEAR(back.z, sign * q.z, 5e-6f);
        EXPECT_NEAR(back.w, sign * q.w, 5e-6f);
    }
}

void ExpectNear(const krQuaternion& q, float x, float y, float z, float w, float tolerance = 2e-6f)
{
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

TEST(krQuaternionSlerp, WorkedCasesClampAndTakeTheShorterArc)
{
    const krQuaternion quarterZ{0, 0, 0.70710677f, 0.70710677f};
    krQuaternion out;
    // Halfway from identity to quarterZ is an eighth turn about z: sin(pi / 8) = 0.38268343 and
    // cos(pi / 8) = 0.92387953.
    ExpectNear(krQuaternion::Identity.Slerp(out, quarterZ, 0.5f), 0, 0, 0.38268343f, 0.92387953f);
    // t is clamped: below 0 gives from, above 1 gives to.
    ExpectNear(krQuaternion::Identity.Slerp(out, quarterZ, -3.0f), 0, 0, 0, 1);
    ExpectNear(krQuaternion::Identity.Slerp(out, quarterZ, 7.0f), 0, 0, 0.70710677f, 0.70710677f);
    // From is normalised at t = 0.
    ExpectNear(krQuaternion{0, 0, 0, 2}.Slerp(out, quarterZ, 0.0f), 0, 0, 0, 1);
    // q and -q: the dot -1 becomes 1, the weights stay linear and q comes back.
    const krQuaternion q{0.5f, -0.5f, 0.5f, 0.5f};
    for (const float t : {0.0f, 0.3f, 1.0f})
        ExpectNear(q.Slerp(out, {-q.x, -q.y, -q.z, -q.w}, t), q.x, q.y, q.z, q.w);
    // The other hemisphere: t = 1 gives -to, on the shorter arc.
    ExpectNear(krQuaternion::Identity.Slerp(out, {0, 0, -0.70710677f, -0.70710677f}, 1.0f), 0, 0, 0.70710677f,
               0.70710677f);
}

TEST(krQuaternionSlerp, OutMayBeEitherInput)
{
    krQuaternion a = krQuaternion::Identity;
    // Here out is the quaternion Slerp is called on; in the next call out is the to argument.
    a.Slerp(a, {0, 0, 0.70710677f, 0.70710677f}, 0.5f);
    ExpectNear(a, 0, 0, 0.38268343f, 0.92387953f);
    krQuaternion b{0, 0, 0.70710677f, 0.70710677f};
    krQuaternion::Identity.Slerp(b, b, 0.5f);
    ExpectNear(b, 0, 0, 0.38268343f, 0.92387953f);
}

TEST(krQuaternionToAxisAngle, WorkedCasesAndWraps)
{
    struct Case
    {
        const char* name;
        krQuaternion q;
        float angle;
        float axis[3];
    };
    const float h = 0.70710677f;
    // In these cases the axis is the vector part as given, not rescaled, so 90 degrees about z
    // yields (0, 0, h). The angle is 2 acos(w) with w clamped to [-1, 1], and an angle above pi
    // loses 2 pi. The zero quaternion is the exception: angle 0, axis (0, 0, 1).
    const Case cases[] = {
        {"90 about z", {0, 0, h, h}, HalfPi, {0, 0, h}},
        {"minus identity wraps from 2 pi", {0, 0, 0, -1}, 0.0f, {0, 0, 0}},
        {"zero quaternion", {0, 0, 0, 0}, 0.0f, {0, 0, 1}},
        {"w just past 1 is clamped, not NaN", {0, 0, 0, 1.0000001f}, 0.0f, {0, 0, 0}},
        {"w just below -1 is clamped, not NaN", {0, 0, 0, -1.0000001f}, 0.0f, {0, 0, 0}},
        // 2 acos(-h) = 3 pi / 2 lies above pi and wraps to -pi / 2.
        {"negative w gives a negative angle", {0, 0, h, -h}, -HalfPi, {0, 0, h}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled with 9s so every output must be written.
        float axis[3] = {9, 9, 9};
        float angle = 9;
        c.q.ToAxisAngle(axis, angle);
        EXPECT_NEAR(angle, c.angle, 2e-6f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(axis[i], c.axis[i], 2e-6f);
    }
}

TEST(krQuaternionRandom, TurnsAboutXThenYThenZ)
{
    krQuaternion out{9, 9, 9, 9};
    // Both bounds 0 give three zero angles and the exact identity, checked with no tolerance.
    RandomRotation(out, 0.0f, 0.0f);
    ExpectNear(out, 0, 0, 0, 1, 0.0f);

    const float phi = 0.8f;
    const float s = std::sin(phi / 2), c = std::cos(phi / 2);
    // The Z turn is the leftmost factor and the X turn the rightmost.
    const krQuaternion expected =
        krQuaternion{0, 0, s, c} * krQuaternion{0, s, 0, c} * krQuaternion{s, 0, 0, c};
    RandomRotation(out, phi, phi);
    ExpectNear(out, expected.x, expected.y, expected.z, expected.w);

    // Three draws per call, in the order X, Y, Z.
    SeedRandom(5);
    // Reseeding to 5 makes RandomRotation draw these same three values as its X, Y and Z angles.
    const float a = RandomFloat(-1, 1), b = RandomFloat(-1, 1), d = RandomFloat(-1, 1);
    SeedRandom(5);
    RandomRotation(out, -1, 1);
    const auto turn = [](float angle, int axis)
    {
        const float sa = std::sin(angle / 2);
        return krQuaternion{axis == 0 ? sa : 0, axis == 1 ? sa : 0, axis == 2 ? sa : 0, std::cos(angle / 2)};
    };
    const krQuaternion drawn = turn(d, 2) * turn(b, 1) * turn(a, 0);
    ExpectNear(out, drawn.x, drawn.y, drawn.z, drawn.w);
    // If RandomRotation consumed exactly three draws, the next value equals the fourth draw after
    // a reseed.
    const int fourth = RandomInt();
    SeedRandom(5);
    for (int i = 0; i < 3; ++i)
        RandomInt();
    EXPECT_EQ(fourth, RandomInt());
}

TEST(krQuaternionToMatrix, MatchesTheRowsOfTheHeader)
{
    const krQuaternion q{0.18257419f, 0.36514837f, 0.54772256f, 0.73029674f};
    const krMatrix33 m = q.ToMatrix();
    const krMatrix34 expected = RotationOf(q);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], expected.m[r][c]);
}

} // namespace
