#pragma once
// The devices start-up makes for a run with a window. Until the video and input
// subsystems bring their own, these make their stand-ins; delete this file when
// they land. The audio device comes from CreateAudioDevice (krAudio.h).
#include "engine/devices/krInputDevice.h"
#include "engine/video/krVideo.h"

#include <cstdint>
#include <memory>

// adapter: start-up passes 0.
std::unique_ptr<krVideo> CreateVideoDevice(int32_t adapter);
// The argument is not read.
std::unique_ptr<krInputDevice> CreateInputHandler(int32_t handler);
