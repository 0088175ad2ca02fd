#pragma once
// The sides a video mode may have, whichever way it is asked for (the options,
// the start-up's window size); the device's largest texture and its memory may
// bound it further.
#include <cstdint>

constexpr int32_t kSmallestVideoModeSide = 16;
constexpr int32_t kLargestVideoModeSide = 16384;

class krVideo;

struct krVideoModeSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The largest size, no side beyond `largestSide` (0: no bound), whose frame
// fits half of `videoMemory` bytes (0: unknown, no bound): the swap chain and
// the deferred renderer's targets are made at the back buffer's size. A size
// that fits is returned as it is; a larger one keeps its shape as far as the
// bounds allow. Sides are never made smaller than 1.
krVideoModeSize krBoundVideoMode(krVideoModeSize size, int32_t largestSide, uint64_t videoMemory);
// The same within what `video` reports of its device.
krVideoModeSize krBoundVideoMode(krVideoModeSize size, const krVideo& video);
