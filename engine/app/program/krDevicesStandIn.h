#pragma once
// The audio device start-up makes for a run with a window. Until the audio
// subsystem brings its own, this makes its stand-in; delete this file when it
// lands.
#include "engine/devices/XboxAudio.h"

#include <cstdint>
#include <memory>

// driver 0: the output device; any other value: the silent device.
std::unique_ptr<XboxAudio> CreateAudioDevice(int32_t driver);
