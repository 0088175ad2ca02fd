#pragma once
// The video-mode option's text, read as the size of a picture.
#include "engine/core/base/krString.h"

#include <cstdint>

class krPropertyTable;
class krVideo;

struct krVideoModeSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// "desktop" (any letter case): the desktop the device found (0 x 0 without a
// device); "window": the settings' "ResX" and "ResY"; anything else a width and
// a height joined by an "x", with anything after an "@" ignored. Missing digits,
// and a height without an "x", give 0.
krVideoModeSize ParseVideoMode(const krString& text, const krVideo* video, const krPropertyTable& settings);
