/*
 * Checks that AppendRecent trims a vector to at most kRecentLogLimit entries. It keeps at least
 * half that many, with the newest value last and the kept values consecutive.
 */
#include "engine/core/base/krRecentLog.h"

#include <gtest/gtest.h>

TEST(krRecentLog, KeepsTheNewestEntriesWithinTheLimit)
{
    std::vector<int> log;
    const int count = int(kRecentLogLimit) * 3 + 7;
    for (int i = 0; i < count; ++i)
        AppendRecent(log, i);
    EXPECT_LE(log.size(), kRecentLogLimit);
    EXPECT_GE(log.size(), kRecentLogLimit / 2);
    EXPECT_EQ(log.back(), count - 1);
    for (size_t i = 1; i < log.size(); ++i)
        ASSERT_EQ(log[i], log[i - 1] + 1) << "entries stay in order without gaps";
}
