/*
 * Checks that the processor count is at least one and, when the standard library knows the number
 * of hardware threads, no greater than it.
 */
#include "platform/os/ProcessorCount.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ProcessorCount, IsAtLeastOneAndNoMoreThanTheMachineHas)
{
    const int32_t count = os::ProcessorCount();
    EXPECT_GE(count, 1);
    const unsigned online = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the number is unknown, so the upper bound is checked
    // only when it is known.
    if (online > 0)
    {
        EXPECT_LE(count, int32_t(online));
    }
}
