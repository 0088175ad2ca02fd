#include "engine/core/math/krQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

krMatrix34 Rows(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
                float a22)
{
    return {{{a00, a01, a02, 0.0f}, {a10, a11, a12, 0.0f}, {a20, a21, a22, 0.0f}}};
}

// R(q) as the quaternion's header gives it.
krMatrix34 RotationOf(const krQuaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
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
    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    for (int i = 0; i < 2000; ++i)
    {
        krQuaternion q{normal(random), normal(random), normal(random), normal(random)};
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
        const krQuaternion back = krQuaternion{}.FromMatrix(RotationOf(q));
        const float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(i);
        EXPECT_NEAR(back.x, sign * q.x, 5e-6f);
        EXPECT_NEAR(back.y, sign * q.y, 5e-6f);
        EXPECT_NEAR(back.z, sign * q.z, 5e-6f);
        EXPECT_NEAR(back.w, sign * q.w, 5e-6f);
    }
}

} // namespace
