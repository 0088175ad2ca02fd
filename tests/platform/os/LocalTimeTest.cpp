/*
 * Reads the local time once and checks that each field lies in its calendar range; the second may
 * reach 60, which allows for a leap second.
 */
#include "platform/os/LocalTime.h"

#include <gtest/gtest.h>

TEST(LocalTime, FieldsAreInRange)
{
    const os::LocalTime t = os::GetLocalTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_LE(t.second, 60);
    EXPECT_GE(t.millisecond, 0);
    EXPECT_LE(t.millisecond, 999);
}
