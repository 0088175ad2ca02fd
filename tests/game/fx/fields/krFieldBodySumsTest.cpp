// A field's per-body sums: bodies in the order they first touched, whatever
// the order of their contact points, across the table's growth and from one
// pass to the next.
#include "game/fx/fields/krFieldBodySums.h"

#include "engine/physics/world/krPhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>

TEST(FieldBodySums, InterleavedBodiesKeepTheirFirstTouchOrderAcrossGrowthAndPasses)
{
    krFieldBodySums sums;
    // Handles close together and far apart; more bodies than the first table holds.
    const auto handle = [](int i) { return krHandle(i % 2 == 0 ? i + 1 : (uint64_t(i) << 40) + 3); };
    for (int pass = 0; pass < 3; ++pass)
    {
        const int bodies = pass == 1 ? 5 : 300;
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < bodies; ++i)
                sums.Add(handle(i), nullptr, {float(i), float(round), 1.0f, 7.0f});
        ASSERT_EQ(sums.Sums().size(), size_t(bodies)) << pass;
        for (int i = 0; i < bodies; ++i)
        {
            const krFieldContactSum& sum = sums.Sums()[size_t(i)];
            EXPECT_EQ(sum.body, handle(i));
            EXPECT_EQ(sum.count, 3);
            EXPECT_EQ(sum.sum.x, float(3 * i));
            EXPECT_EQ(sum.sum.y, 3.0f);
            EXPECT_EQ(sum.sum.z, 3.0f);
            EXPECT_EQ(sum.sum.w, 0.0f);
        }
        sums.Clear();
        EXPECT_TRUE(sums.Empty());
    }
}

// The kept pointers stand for their bodies only while no body has gone since
// the first record; after that each body is found by its handle.
TEST(FieldBodySums, ABodyGoneSinceItsRecordIsNotFoundAndTheOthersStill)
{
    krPhysicsWorld world;
    auto first = std::make_unique<krBody>(&world);
    auto second = std::make_unique<krBody>(&world);
    krFieldBodySums sums;
    sums.Add(first->GetHandle(), first.get(), {1, 0, 0, 0});
    sums.Add(second->GetHandle(), second.get(), {2, 0, 0, 0});
    ASSERT_EQ(sums.Sums().size(), 2u);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), first.get());
    EXPECT_EQ(sums.BodyOf(sums.Sums()[1]), second.get());
    first.reset();
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), nullptr);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[1]), second.get());
    // A new body, perhaps where the first one was, is another body.
    auto third = std::make_unique<krBody>(&world);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), nullptr);
    // The next pass trusts its own records again.
    sums.Clear();
    sums.Add(third->GetHandle(), third.get(), {3, 0, 0, 0});
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), third.get());
}
