// A field's per-body sums: bodies in the order they first touched, whatever
// the order of their contact points, across the table's growth and from one
// pass to the next.
#include "game/fx/fields/krFieldBodySums.h"

#include <gtest/gtest.h>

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
                sums.Add(handle(i), {float(i), float(round), 1.0f, 7.0f});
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
