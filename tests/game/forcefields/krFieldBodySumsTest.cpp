// A field's per-body sums: bodies in the order they first touched, whatever
// the order of their contact points and whatever another field marked on the
// bodies, from one pass to the next; bodies gone before the sweep left out.
#include "game/forcefields/krFieldBodySums.h"

#include "engine/physics/world/krPhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(FieldBodySums, InterleavedBodiesKeepTheirFirstTouchOrderAcrossPasses)
{
    krPhysicsWorld world;
    std::vector<std::unique_ptr<krBody>> bodies;
    for (int i = 0; i < 300; ++i)
        bodies.push_back(std::make_unique<krBody>(&world));
    krFieldBodySums sums;
    krFieldBodySums other;
    for (int pass = 0; pass < 3; ++pass)
    {
        const int count = pass == 1 ? 5 : 300;
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < count; ++i)
            {
                krBody& body = *bodies[size_t(i)];
                sums.Add(body.GetHandle(), &body, {float(i), float(round), 1.0f, 7.0f});
            }
        // Another field summing the same bodies in the opposite order just before
        // leaves marks that point at other bodies' sums.
        for (int i = count - 1; i >= 0; --i)
            other.Add(bodies[size_t(i)]->GetHandle(), bodies[size_t(i)].get(), {});
        other.Sum();
        ASSERT_EQ(sums.Copy().size(), size_t(count)) << pass;
        ASSERT_EQ(sums.Sum().size(), size_t(count)) << pass;
        for (int i = 0; i < count; ++i)
        {
            const krFieldContactSum& sum = sums.Sums()[size_t(i)];
            EXPECT_EQ(sum.body, bodies[size_t(i)]->GetHandle());
            EXPECT_EQ(sums.BodyOf(sum), bodies[size_t(i)].get());
            EXPECT_EQ(sum.count, 3);
            EXPECT_EQ(sum.sum.x, float(3 * i));
            EXPECT_EQ(sum.sum.y, 3.0f);
            EXPECT_EQ(sum.sum.z, 3.0f);
            EXPECT_EQ(sum.sum.w, 0.0f);
        }
        sums.Clear();
        other.Clear();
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
    ASSERT_EQ(sums.Sum().size(), 2u);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), first.get());
    EXPECT_EQ(sums.BodyOf(sums.Sums()[1]), second.get());
    first.reset();
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), nullptr);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[1]), second.get());
    // A new body, perhaps where the first one was, is another body.
    auto third = std::make_unique<krBody>(&world);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), nullptr);
    // A body gone before the sweep has no sum.
    sums.Clear();
    sums.Add(third->GetHandle(), third.get(), {3, 0, 0, 0});
    sums.Add(second->GetHandle(), second.get(), {2, 0, 0, 0});
    second.reset();
    ASSERT_EQ(sums.Sum().size(), 1u);
    EXPECT_EQ(sums.BodyOf(sums.Sums()[0]), third.get());
    // The next pass trusts its own records again.
    sums.Clear();
    sums.Add(third->GetHandle(), third.get(), {3, 0, 0, 0});
    EXPECT_EQ(sums.BodyOf(sums.Sum()[0]), third.get());
}
