/*
 * Checks the frame timing helper by itself: the weighted ring of recent frame times and the
 * once-a-second FPS sample. Record pushes each frame time into a ten-slot ring. SmoothedMean
 * averages the newest SmoothCount entries, halving the weight at each step back. CountFrame adds
 * time until at least a second has built up, then stores frames divided by time.
 */
#include "engine/runtime/krEngineFrameTiming.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct SmoothingCase
{
    const char* what;
    // Recorded in this order, so the last element is the newest.
    std::vector<float> times; // oldest first
    int smoothCount;
    float expected;
};

TEST(krEngineFrameTiming, SmoothedMeanWeighsNewestFirst)
{
    // Cases with more than ten times show the ring overwriting its oldest slot and a window that
    // wraps back past slot 0.
    const SmoothingCase cases[] = {
        {"one entry is the newest time", {0.5f, 0.02f}, 1, 0.02f},
        {"two entries: (0.03 + 0.5 * 0.06) / 1.5", {0.06f, 0.03f}, 2, 0.04f},
        {"ten entries, only the newest set", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 10, 512.0f / 1023.0f},
        {"ten entries, only the oldest set: weight 1/512",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         10,
         1.0f / 1023.0f},
        {"the ring wraps: the eleventh time replaces the first", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10, 0.0f},
        {"the window reaches back across slot 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2}, 2, 8.0f / 3.0f},
        {"a window of equal times is that time", {0.25f, 0.25f, 0.25f}, 3, 0.25f},
    };
    // Each case gets a new timing object, so no history carries over from one case to the next.
    for (const SmoothingCase& c : cases)
    {
        krEngineFrameTiming timing;
        for (float t : c.times)
            timing.Record(t);
        // The smooth count is set after recording, so the window covers times already stored.
        timing.SetSmoothCount(c.smoothCount);
        EXPECT_FLOAT_EQ(timing.SmoothedMean(), c.expected) << c.what;
    }
}

TEST(krEngineFrameTiming, SmoothCountStaysWithinTheRing)
{
    krEngineFrameTiming timing;
    EXPECT_EQ(timing.GetSmoothCount(), 1);
    timing.SetSmoothCount(0);
    // A count below 1 is raised to 1 and a count above the ring size of 10 is lowered to 10.
    EXPECT_EQ(timing.GetSmoothCount(), 1);
    timing.SetSmoothCount(11);
    EXPECT_EQ(timing.GetSmoothCount(), 10);
}

TEST(krEngineFrameTiming, FPSIsSampledWheneverASecondHasAccumulated)
{
    krEngineFrameTiming timing;
    for (int i = 0; i < 3; ++i)
        timing.CountFrame(0.25f);
    EXPECT_EQ(timing.GetLastFPS(), 0.0f);
    timing.CountFrame(0.25f);
    // Four 0.25 s frames make exactly 1 s, which is enough to take a sample.
    EXPECT_FLOAT_EQ(timing.GetLastFPS(), 4.0f);

    // 0.3 s frames: the fourth reaches 1.2 s; the 0.2 s left over starts the next sample.
    krEngineFrameTiming slow;
    for (int i = 0; i < 4; ++i)
        slow.CountFrame(0.3f);
    // The sample covers all 1.2 s that built up, not just one second of it.
    EXPECT_NEAR(slow.GetLastFPS(), 4.0f / 1.2f, 1e-5f);
    for (int i = 0; i < 2; ++i)
        slow.CountFrame(0.3f);
    // Two more frames make 0.2 + 0.6 = 0.8 s, short of a second, so the old sample stays.
    EXPECT_NEAR(slow.GetLastFPS(), 4.0f / 1.2f, 1e-5f);
    slow.CountFrame(0.3f); // 0.2 + 3 * 0.3 = 1.1 s over 3 frames
    EXPECT_NEAR(slow.GetLastFPS(), 3.0f / 1.1f, 1e-5f);

    slow.ResetFPS();
    // Resetting also clears the last sample.
    EXPECT_EQ(slow.GetLastFPS(), 0.0f);
}

} // namespace
