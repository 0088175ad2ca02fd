#include "platform/os/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, TicksNeverGoBackAndSleepAdvancesThem)
{
    EXPECT_EQ(os::ClockFrequency(), 1000000000);
    const int64_t start = os::ClockTicks();
    os::SleepMs(0);
    const int64_t afterYield = os::ClockTicks();
    os::SleepMs(2);
    const int64_t afterSleep = os::ClockTicks();
    EXPECT_LE(start, afterYield);
    // A sleep never ends early; no upper bound, the machine may be loaded.
    EXPECT_GE(afterSleep - afterYield, 2 * os::ClockFrequency() / 1000);
}
