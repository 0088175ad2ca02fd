/*
 * Keeps frame-time statistics: a ring of raw times, a mean of the newest ones weighted by halves,
 * and a frames-per-second sample for each accumulated second.
 */
#include "engine/runtime/krEngineFrameTiming.h"

#include <algorithm>

void krEngineFrameTiming::Record(float frameTime)
{
    frameTimes_[frameIndex_] = frameTime;
    frameIndex_ = (frameIndex_ + 1) % kRingSize;
}

float krEngineFrameTiming::SmoothedMean() const
{
    float sum = 0.0f;
    float weights = 0.0f;
    float weight = 1.0f;
    int32_t slot = frameIndex_;
    for (int32_t n = 0; n < smoothCount_; ++n)
    {
        slot = (slot + kRingSize - 1) % kRingSize;
        sum += weight * frameTimes_[slot];
        weights += weight;
        weight *= 0.5f;
    }
    // With count 3 and newest times 0.010, 0.020, 0.030 this gives 0.0275 / 1.75 ≈ 0.0157; weights
    // is always at least 1.
    return sum / weights;
}

void krEngineFrameTiming::SetSmoothCount(int32_t count)
{
    smoothCount_ = std::clamp(count, 1, kRingSize);
}

void krEngineFrameTiming::CountFrame(float frameTime)
{
    fpsTime_ += frameTime;
    ++fpsFrames_;
    if (fpsTime_ >= 1.0f)
    {
        lastFPS_ = float(fpsFrames_) / fpsTime_;
        fpsFrames_ = 0;
        // Subtracting rather than zeroing carries the overshoot into the next sample.
        fpsTime_ -= 1.0f;
    }
}

void krEngineFrameTiming::ResetFPS()
{
    fpsTime_ = 0.0f;
    fpsFrames_ = 0;
    lastFPS_ = 0.0f;
}
