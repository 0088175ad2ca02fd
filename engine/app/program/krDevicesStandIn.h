#pragma once
// The devices start-up makes for a run with a window. Until the video and audio
// subsystems bring their own, these make their stand-ins; delete this file when
// they land.
#include "engine/devices/XboxAudio.h"
#include "engine/video/krVideo.h"

#include <cstdint>
#include <memory>

// adapter: start-up passes 0.
std::unique_ptr<krVideo> CreateVideoDevice(int32_t adapter);
// driver 0: the output device; any other value: the silent device.
std::unique_ptr<XboxAudio> CreateAudioDevice(int32_t driver);
