#pragma once
// Stand-in for the game's video-mode option until the game's option menus are
// built: the video mode text and its start-up application. Delete with
// krVideoModeStandIn.cpp when the option menus land.
#include "engine/core/base/krString.h"

#include <cstdint>

class krVideo;

struct krVideoModeSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// "desktop" (any letter case): the desktop the device found (0 x 0 without a
// device); "window": the variables "ResX" and "ResY"; anything else a width and
// a height joined by an "x", with anything after an "@" ignored. Missing digits,
// and a height without an "x", give 0.
krVideoModeSize ParseVideoModeText(const krString& text, const krVideo* video);

// Creates the engine's renderer in the mode of "VideoMode" ("desktop" when the
// variable is missing), when the engine has a video device, and restarts the
// frame timer.
void ApplyVideoMode();
