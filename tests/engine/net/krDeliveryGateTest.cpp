// The gate's rows: found by message id among many, replaced by a later row,
// with a row found before a replacement still readable as it was.
#include "engine/net/krDeliveryGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Ids no message class has: negative and spaced so that many share first slots.
int32_t GateTestId(int32_t n)
{
    return -1000000 - n * 2048;
}
} // namespace

TEST(krDeliveryGate, ManyRowsAreFoundAndALaterRowReplacesAnEarlierOne)
{
    std::vector<krDeliveryRule> rows;
    for (int32_t n = 0; n < 300; ++n)
        rows.push_back({GateTestId(n), n, n + 1, krDeliveryClientToHost, true});
    DeclareDeliveryRules(rows);
    for (int32_t n = 0; n < 300; ++n)
    {
        const krDeliveryRule* found = FindDeliveryRule(GateTestId(n));
        ASSERT_NE(found, nullptr) << n;
        EXPECT_EQ(found->minSize, n);
        EXPECT_EQ(found->maxSize, n + 1);
    }
    EXPECT_EQ(FindDeliveryRule(GateTestId(300)), nullptr);

    const krDeliveryRule* before = FindDeliveryRule(GateTestId(7));
    const krDeliveryRule replacement{GateTestId(7), 76, 76, krDeliveryHostToClient, false, 42};
    DeclareDeliveryRules({&replacement, 1});
    const krDeliveryRule* after = FindDeliveryRule(GateTestId(7));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->minSize, 76);
    EXPECT_EQ(after->directions, krDeliveryHostToClient);
    EXPECT_FALSE(after->overSteam);
    EXPECT_EQ(after->receiverClassId, 42);
    EXPECT_EQ(before->minSize, 7);
    // The same row again changes nothing.
    DeclareDeliveryRules({&replacement, 1});
    EXPECT_EQ(FindDeliveryRule(GateTestId(7)), after);
}
