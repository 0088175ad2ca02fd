#pragma once
// The numbered names of screenshots: "Shot0001.png" to "Shot0999.png", then
// "Shot1000.png" and on.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <functional>

// The search for a free number ends here.
inline constexpr int32_t kMaxScreenshotNumber = 100000;

krString ScreenshotName(int32_t number);
// The first name from number 1 on that exists reports false; empty when every
// number up to kMaxScreenshotNumber is taken.
krString FirstFreeScreenshotName(const std::function<bool(const krString&)>& exists);
