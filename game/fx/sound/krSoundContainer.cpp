/*
 * Loads the container's sounds while its element is read, one for each file that ReadElement hands
 * to Load. It keeps the audio device that loaded them so that the destructor gives each one back
 * to it.
 */
#include "game/fx/sound/krSoundContainer.h"

#include "engine/devices/audio/krAudio.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krEffectFileNumbers.h"

krSoundContainer::~krSoundContainer()
{
    // With no device nothing was loaded, so there is nothing to give back.
    if (!audio_) return;
    for (krSound* sound : sounds_)
        audio_->ReleaseSound(sound);
}

int32_t krSoundContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    return ReadElement(
        context, name, attributes, [this](const krString& file) { Load(file); },
        [this](const char* key, const char* value)
        {
            if (StrEqualNoCase(key, "Spatial"))
                spatial = krXml::Int(value) != 0;
            else if (StrEqualNoCase(key, "Priority"))
                ReadEffectFloat(value, priority);
        });
}

void krSoundContainer::Load(const krString& file)
{
    // Without a device (a run without sound) the bank stays empty.
    if (krAudio* audio = Game().GetAudio())
    {
        audio_ = audio;
        // Each file uses the spatial value in force when it is loaded.
        sounds_.push_back(audio->LoadSound(file, spatial, false));
    }
}
