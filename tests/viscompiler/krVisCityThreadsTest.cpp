#include "tests/support/krVisCityRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krVisCompileThreads, OneAndThreeThreadsWriteTheSameFile)
{
    VisCityRig city(2);
    const std::vector<uint8_t> one = city.PlaceAndCompile(1);
    const std::vector<uint8_t> three = city.PlaceAndCompile(3);
    // 21 street nodes (both nets alike) and 9 crossing markers.
    ASSERT_EQ(city.Scene()->visNodes.size(), 30u);
    EXPECT_EQ(city.Scene()->compileCursor, int32_t(city.Scene()->visNodes.size()));
    // A street node sees at least the nodes along its street.
    for (const std::unique_ptr<krVisSampleNode>& node : city.Scene()->visNodes)
        ASSERT_GT(node->FindEntry(0).visibleNodes.size(), 2u) << node->index;
    EXPECT_EQ(one, three);
}

} // namespace
