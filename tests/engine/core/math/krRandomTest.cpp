/*
 * Covers the per-thread random generator. It checks the integer sequence after seeding with 1 and
 * that a fresh thread starts from seed 1. It also pins RandomFloat's single-precision rule and its
 * end values, and RandomVector's use of three draws as azimuth, polar angle and length.
 */
#include "engine/core/math/krRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace
{

TEST(krRandom, SequenceFromSeedOne)
{
    SeedRandom(1);
    // The float and vector tests below depend on this exact sequence.
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(RandomInt(), expected);
}

TEST(krRandom, EachThreadStartsFromSeedOne)
{
    SeedRandom(12345);
    RandomInt();
    int first = -1;
    // The main thread's seed and draw do not carry over: the new thread's first draw is the seed-1
    // value 41.
    std::thread([&] { first = RandomInt(); }).join();
    EXPECT_EQ(first, 41);
}

// Expected values are the rule computed in single precision in the written
// order: r * ((b - a) / 32767) + a.
TEST(krRandom, FloatsFromSeedOneInSinglePrecision)
{
    struct Case
    {
        float a, b;
        std::vector<uint32_t> bits;
    };
    const Case cases[] = {
        {0.0f, 1.0f, {0x3AA40148, 0x3F104721, 0x3E45F18C}},
        {-100.0f, 250.5f, {0xC2C71F74, 0x42C312C6, 0xC200FCCA, 0x433776AC, 0x42D21770}},
    };
    for (const Case& c : cases)
    {
        SeedRandom(1);
        for (uint32_t expected : c.bits)
            EXPECT_EQ(std::bit_cast<uint32_t>(RandomFloat(c.a, c.b)), expected) << c.a << ".." << c.b;
    }
}

TEST(krRandom, FloatEnds)
{
    SeedRandom(20057); // first draw 0
    EXPECT_EQ(RandomFloat(-5.0f, 10.0f), -5.0f);
    SeedRandom(30091); // first draw 32767
    // A draw of 32767 gives exactly b for this range, and equal bounds give that value on every
    // draw.
    EXPECT_EQ(RandomFloat(-5.0f, 10.0f), 10.0f);
    SeedRandom(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
}

TEST(krRandom, VectorDrawsAzimuthPolarLength)
{
    SeedRandom(1); // draws 41, 18467, 6334
    const krVertex v = RandomVector(1.0f, 2.0f);
    // Draws 41 and 18467 give an azimuth of about 0.0079 and a polar angle of about 1.77. The draw
    // 6334 puts the length at about 1.19, between 1 and 2.
    const double azimuth = 41 * (2 * std::numbers::pi / 32767);
    const double polar = 18467 * (std::numbers::pi / 32767);
    const double length = 1 + 6334 / 32767.0;
    EXPECT_NEAR(v.x, length * std::cos(azimuth) * std::sin(polar), 1e-5);
    EXPECT_NEAR(v.y, length * std::sin(azimuth) * std::sin(polar), 1e-5);
    EXPECT_NEAR(v.z, length * std::cos(polar), 1e-5);
    EXPECT_EQ(v.w, 0.0f);
}

TEST(krRandom, UnitVectorsHaveLengthOne)
{
    SeedRandom(99);
    for (int i = 0; i < 1000; ++i)
    {
        // Equal length bounds make the third draw irrelevant to the length.
        const krVertex v = RandomVector(1.0f, 1.0f);
        EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
        EXPECT_EQ(v.w, 0.0f);
    }
}

} // namespace
