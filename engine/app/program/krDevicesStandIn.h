#pragma once
// The video device start-up makes for a run with a window. Until the video
// subsystem brings its own, this makes its stand-in; delete this file when it
// lands. The audio device comes from CreateAudioDevice (krAudio.h).
#include "engine/video/krVideo.h"

#include <cstdint>
#include <memory>

// adapter: start-up passes 0.
std::unique_ptr<krVideo> CreateVideoDevice(int32_t adapter);
