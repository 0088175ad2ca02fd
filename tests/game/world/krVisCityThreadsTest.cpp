/*
 * Builds one rig city, compiles it with one thread and then with three, and requires identical
 * output bytes and a compile cursor that reached every vis node.
 */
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
    EXPECT_EQ(one, three);
}

} // namespace
