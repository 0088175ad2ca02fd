#pragma once
// The system's sound output through SDL's audio subsystem (SDL_AUDIODRIVER
// chooses the driver; "dummy" plays into nothing in real time).
#include "platform/audio/Sink.h"

#include <memory>
#include <string>

namespace audio
{

// A sink on the default output device at its own rate and channel count, or
// null with SDL's reason in error when no output can be opened.
std::unique_ptr<Sink> OpenSdlSink(std::string& error);

} // namespace audio
