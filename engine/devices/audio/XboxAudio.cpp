/*
 * Sound creation and temp sounds for the silent device: each sound is a krNullSound that release
 * deletes, and the source-taking temp-sound forms only print an unsupported-function message to
 * the console.
 */
#include "engine/devices/audio/XboxAudio.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/audio/krNullSound.h"

krSound* XboxAudio::CreateSound(krSoundSource&)
{
    // The source, decoder included, is left untouched.
    return new krNullSound;
}

void XboxAudio::ReleaseSound(krSound* sound)
{
    delete sound;
}

void XboxAudio::PlayTempSound(krSoundSource&, const krVertex&, float, float, float, krSoundEvent*)
{
    krConsoleHub::Global()->Print(
        0, krString(u"Unsupported function: XboxAudio::PlayTempSound(const krSoundSource& "
                    u"Source, const krVertex& Position, float Min, float Max, float "
                    u"Volume, krSoundEvent* Event)"));
}

void XboxAudio::PlayTempSound(krSoundSource&, float, krSoundEvent*)
{
    krConsoleHub::Global()->Print(
        0, krString(u"Unsupported function: XboxAudio::PlayTempSound(const krSoundSource& "
                    u"Source, float Volume, krSoundEvent* Event)"));
}
