#pragma once
// The records that cross the audio device interface: a resolved sound file with
// its decoder, and the callback of a temp sound's end.
#include "engine/core/base/krString.h"
#include "engine/devices/audio/krSoundDecoder.h"

#include <cstdint>
#include <memory>

class krSound;

struct krSoundSource
{
    // The resolved path, or "Default" for the silent fallback decoder.
    krString file;
    // The sound is positional: the device enables 3D with curveMode.
    bool spatial = false;
    // The device takes the decoder and reads it while playing. Whatever decoder
    // the source still holds when it goes is deleted with it.
    bool streamed = false;
    int32_t curveMode = 0;
    std::unique_ptr<krSoundDecoder> decoder;
};

// Owned by whoever plays a temp sound and wants to know when it ends.
class krSoundEvent
{
public:
    virtual ~krSoundEvent() = default;
    // The device calls it once the temp sound has finished, then clears sound.
    virtual void OnFinished() = 0;
    // The playing temp sound; the device writes it when the sound starts.
    krSound* sound = nullptr;
};
