#pragma once
// The sides a video mode may have, whichever way it is asked for (the options,
// the start-up's window size); the device's largest texture may bound it further.
#include <cstdint>

constexpr int32_t kSmallestVideoModeSide = 16;
constexpr int32_t kLargestVideoModeSide = 16384;
