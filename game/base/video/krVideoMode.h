#pragma once
// The video-mode option's text, read as the size of a picture.
#include "engine/core/base/krString.h"
#include "engine/video/krVideoModeBounds.h"

class krPropertyTable;
class krVideo;

// "desktop" (any letter case): the desktop the device found (0 x 0 without a
// device); "window": the settings' "ResX" and "ResY"; anything else a width and
// a height joined by an "x", with anything after an "@" ignored. Missing digits,
// and a height without an "x", give 0.
krVideoModeSize ParseVideoMode(const krString& text, const krVideo* video, const krPropertyTable& settings);
