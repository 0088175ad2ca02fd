#pragma once
// The engine's frame-time bookkeeping: a ring of the last raw frame times, their
// smoothed mean, and the frames-per-second sample.
#include <cstdint>

class krEngineFrameTiming
{
public:
    static constexpr int32_t kRingSize = 10;

    // Stores a raw frame time as the newest ring entry.
    void Record(float frameTime);
    // Mean of the smoothCount newest entries, newest first, weighted 1, 0.5, 0.25, ...
    float SmoothedMean() const;

    int32_t GetSmoothCount() const { return smoothCount_; }
    // Kept within 1 and the ring size, so the mean never reads an entry twice.
    void SetSmoothCount(int32_t count);

    // Counts one frame of the given (scaled) time; a sample is taken whenever a
    // second of time has accumulated.
    void CountFrame(float frameTime);
    float GetLastFPS() const { return lastFPS_; }
    void ResetFPS();

private:
    float frameTimes_[kRingSize] = {};
    int32_t frameIndex_ = 0; // slot written next
    int32_t smoothCount_ = 1;
    float fpsTime_ = 0.0f;
    int32_t fpsFrames_ = 0;
    float lastFPS_ = 0.0f;
};
