// The spawn shapes from seed 1: their draws in order, the degenerate cases,
// clones and the spoke count below 1.
#include "game/fx/particles/krEmitterShape.h"
#include "engine/core/math/krRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Unknown kinds give null and read nothing. Known kinds get their name and value list ended with a
// null entry before reading.
std::unique_ptr<krEmitterShape> Shape(bool position, const char* kind, std::vector<const char*> attributes)
{
    std::unique_ptr<krEmitterShape> shape = position ? MakePositionShape(kind) : MakeVelocityShape(kind);
    attributes.push_back(nullptr);
    if (shape) shape->ReadAttributes(attributes.data());
    return shape;
}

void ExpectNear(const krVertex& actual, const krVertex& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    // The fourth component must come out exactly zero, not merely close to it.
    EXPECT_EQ(actual.w, 0.0f);
}

TEST(krEmitterShapeTest, SphereSpiderAndConeDrawInTheirOrderFromSeedOne)
{
    // The expected values depend on the order of random draws from seed 1.
    SeedRandom(1);
    // The kind names are given as "sphere" and "Sphere", and the maximum as "MAX". The sample
    // lands at distance 2, since 1.96017² + 0.01541² + 0.39687² is 4.
    const auto sphere = Shape(true, "sphere", {"Min", "2", "MAX", "2"});
    const auto outward = Shape(false, "Sphere", {"Min", "5", "Max", "5"});
    const krVertex p = sphere->Sample({});
    ExpectNear(p, {1.9601682f, 0.015410948f, -0.39686659f, 0.0f});
    // The velocity sample has length 5.
    ExpectNear(outward->Sample(p), {4.9003992f, 0.038527202f, -0.99216217f, 0.0f});

    SeedRandom(1);
    ExpectNear(Shape(true, "Spider", {"Count", "4", "Min", "1", "Max", "3"})->Sample({}),
               {2.1271706f, 0.0f, 0.0f, 0.0f});
    // The planar part of 3, 0, 4 has direction 0.6, 0.8. Scaled by speed 2 that gives 1.2, 1.6,
    // and y takes the cone value 1.
    ExpectNear(Shape(false, "Cone", {"ConeMin", "1", "ConeMax", "1", "Min", "2", "Max", "2"})
                   ->Sample({3.0f, 0.0f, 4.0f, 0.0f}),
               {1.1999956f, 1.0f, 1.5999942f, 0.0f});
    // A box with no settings samples the origin.
    ExpectNear(Shape(true, "Box", {})->Sample({}), {});
}

TEST(krEmitterShapeTest, KindsTheElementDoesNotKnowMakeNoShape)
{
    // Cone exists only as a velocity shape and Circle and Box only as position shapes; an empty
    // name makes no shape of either kind.
    EXPECT_EQ(MakePositionShape("Cone"), nullptr);
    EXPECT_EQ(MakeVelocityShape("Circle"), nullptr);
    EXPECT_EQ(MakeVelocityShape("Box"), nullptr);
    EXPECT_EQ(MakePositionShape(""), nullptr);
}

TEST(krEmitterShapeTest, SpokesBelowOneReadOneAndClonesKeepSettings)
{
    // Counts of 0, -3 and an unparseable value all read as one spoke. All twenty samples land on
    // +x at radius 2.
    for (const char* count : {"0", "-3", "abc"})
    {
        const auto spider = Shape(true, "Spider", {"Count", count, "Min", "2", "Max", "2"});
        for (int i = 0; i < 20; ++i)
            ExpectNear(spider->Sample({}), {2.0f, 0.0f, 0.0f, 0.0f});
        const auto velocity = Shape(false, "Spider", {"Count", count, "Min", "1", "Max", "3"});
        ExpectNear(velocity->Sample({}), {2.0f, 0.0f, 0.0f, 0.0f});
    }
    const auto circle = Shape(true, "Circle", {"Min", "4", "Max", "4"});
    // The clone must keep the radius 4 read into the original. Its sample lies on the circle of
    // radius 4 in the x-z plane, with y 0.
    const std::unique_ptr<krEmitterShape> copy = circle->Clone();
    EXPECT_EQ(copy->min, 4.0f);
    const krVertex at = copy->Sample({});
    EXPECT_NEAR(at.x * at.x + at.z * at.z, 16.0f, 1e-4f);
    EXPECT_EQ(at.y, 0.0f);
    // No planar component: the cone draws its own direction, purely vertical at speed 0.
    ExpectNear(Shape(false, "Cone", {"ConeMin", "2", "ConeMax", "2"})->Sample({}), {0.0f, 2.0f, 0.0f, 0.0f});
}
} // namespace
