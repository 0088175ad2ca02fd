/*
 * Tests krMatrix44::Inverse on several kinds of input. Identity must come back bit-exact, general
 * and permutation matrices must multiply back to identity, and a diagonal must invert to its
 * reciprocals. Singular input must hand back the input unchanged, and an in-place call must also
 * work. Inverse writes into its argument and returns a reference to it, or to the matrix itself
 * when there is no inverse.
 */
#include "engine/core/math/krMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

// This is a row-by-column product that accumulates into r. It relies on a default-constructed
// krMatrix44 being all zeros, as the diagonal test does too.
krMatrix44 Multiply(const krMatrix44& a, const krMatrix44& b)
{
    krMatrix44 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

void ExpectSameBits(const krMatrix44& a, const krMatrix44& b)
{
    // Compares raw bytes, so -0.0 against 0.0 or any rounding counts as a difference.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(krMatrix44, InverseOfIdentityIsIdentity)
{
    krMatrix44 result;
    ExpectSameBits(krMatrix44::Identity.Inverse(result), krMatrix44::Identity);
}

TEST(krMatrix44, InverseTimesMatrixIsIdentity)
{
    // The first needs row swaps at every column; the second is a permutation.
    const krMatrix44 cases[] = {
        {{{0.5f, 2, -1, 3}, {4, 1, 0.25f, -2}, {-3, 7, 2, 1}, {6, -1, 5, 0.125f}}},
        {{{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}}},
        {{{0, 3, 0, 0}, {0, 0, 0, -2}, {5, 0, 0, 0}, {0, 0, 1e-3f, 0}}},
    };
    for (const krMatrix44& m : cases)
    {
        krMatrix44 inverse;
        m.Inverse(inverse);
        const krMatrix44 product = Multiply(m, inverse);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
    }
}

TEST(krMatrix44, InverseOfDiagonalIsReciprocals)
{
    const float diagonal[4] = {2.0f, -8.0f, 3.0f, 1e-4f};
    krMatrix44 m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = diagonal[i];
    krMatrix44 inverse;
    m.Inverse(inverse);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            const float expected = i == j ? 1.0f / diagonal[i] : 0.0f;
            // The tolerance scales with the expected value so 1 / 1e-4 = 1e4 gets a matching
            // bound. Off the diagonal the bound is 0, so only an exact zero passes.
            EXPECT_NEAR(inverse.m[i][j], expected, std::fabs(expected) * 1e-6f);
        }
}

TEST(krMatrix44, SingularMatrixGivesTheInputBack)
{
    const krMatrix44 cases[] = {
        {{{1, 2, 0, 3}, {4, 5, 0, 6}, {7, 8, 0, 9}, {1, 1, 0, 1}}}, // zero column
        {{{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, // zero pivot after elimination
        krMatrix44::Zero,
    };
    for (const krMatrix44& m : cases)
    {
        krMatrix44 result = krMatrix44::Identity;
        // Comparing the returned object's bytes with m shows the singular path returns the input
        // itself.
        ExpectSameBits(m.Inverse(result), m);
    }
}

TEST(krMatrix44, InverseInPlace)
{
    krMatrix44 m{{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0.5f, 0}, {1, 2, 3, 1}}};
    // The scale diagonal (2, 4, 0.5) with translation row (1, 2, 3) inverts to scales (0.5, 0.25,
    // 2). The translation becomes -(1 * 0.5, 2 * 0.25, 3 * 2) = (-0.5, -0.5, -6).
    m.Inverse(m);
    EXPECT_FLOAT_EQ(m.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[2][2], 2.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], -0.5f);
    EXPECT_FLOAT_EQ(m.m[3][2], -6.0f);
}

} // namespace
