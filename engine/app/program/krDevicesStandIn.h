#pragma once
// The audio and input devices start-up makes for a run with a window. Until the
// audio and input subsystems bring their own, these make their stand-ins;
// delete this file when they land.
#include "engine/devices/XboxAudio.h"
#include "engine/devices/krInputDevice.h"

#include <cstdint>
#include <memory>

// driver 0: the output device; any other value: the silent device.
std::unique_ptr<XboxAudio> CreateAudioDevice(int32_t driver);
// The argument is not read.
std::unique_ptr<krInputDevice> CreateInputHandler(int32_t handler);
