/*
 * Picks the audio device by driver number: 0 makes an XA2Audio, any other value an XboxAudio.
 */
#include "engine/devices/audio/XA2Audio.h"
#include "engine/devices/audio/XboxAudio.h"

std::unique_ptr<krAudio> CreateAudioDevice(int32_t driver)
{
    if (driver == 0) return std::make_unique<XA2Audio>();
    return std::make_unique<XboxAudio>();
}
