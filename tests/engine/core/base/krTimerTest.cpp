/*
 * Tests the conversion of seconds into the whole milliseconds a sleep is given, and that each Lap
 * of a krTimer measures from the previous lap, checked against an outer timer started first.
 */
#include "engine/core/base/krTimer.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(krTimer, SleepTruncatesToWholeMilliseconds)
{
    // 0.0019 truncates to 1, negatives and NaN give 0, and 1e30 clamps to 4294967040, the largest
    // float below 2^32.
    const struct
    {
        float seconds;
        uint32_t milliseconds;
    } cases[] = {
        {0.0005f, 0}, {0.05f, 50}, {0.0019f, 1}, {0.0f, 0}, {-1.0f, 0}, {NAN, 0}, {1e30f, 4294967040u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToSleepMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

TEST(krTimer, EachLapMeasuresOnlySinceThePreviousOne)
{
    krTimer outer;
    krTimer timer;
    outer.Start();
    timer.Start();
    SleepSeconds(0.01f);
    const float first = timer.Lap();
    const float second = timer.Lap();
    const float total = outer.Lap();
    EXPECT_GE(first, 0.01f);
    EXPECT_GE(second, 0.0f);
    // Had the second lap counted from Start, the two would overlap and exceed the whole.
    EXPECT_LE(first + second, total * 1.000001f);
}
