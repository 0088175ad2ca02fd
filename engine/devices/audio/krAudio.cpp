/*
 * Device-independent helpers: LoadSound turns a file name into a sound through the sound factory,
 * and the by-name temp-sound forms resolve a file and pass it on to the device's source-taking
 * forms.
 */
#include "engine/devices/audio/krAudio.h"

#include "engine/devices/audio/krSoundFactory.h"

krSound* krAudio::LoadSound(const krString& file, bool spatial, bool streamed)
{
    krSoundSource source;
    source.spatial = spatial;
    source.streamed = streamed;
    if (SoundFactory.FindSound(source, file)) source.decoder = SoundFactory.CreateDecoder(source, file);
    // A file that is not found or cannot be decoded falls back to the default decoder, never
    // streamed.
    if (!source.decoder)
    {
        source.file = krString(u"Default");
        source.streamed = false;
        source.decoder = std::make_unique<krDefaultDecoder>();
    }
    return CreateSound(source);
}

bool krAudio::PrepareTempSource(krSoundSource& source, const krString& file, float volume)
{
    // The negated test also rejects a NaN volume.
    if (!(volume > 0.0f) || !SoundFactory.FindSound(source, file)) return false;
    source.decoder = SoundFactory.CreateDecoder(source, file);
    // The decoder now belongs to the temp sound.
    source.streamed = true;
    return source.decoder != nullptr;
}

void krAudio::PlayTempSound(const krString& file, const krVertex& position, float min, float max,
                            float volume, krSoundEvent* event)
{
    krSoundSource source;
    source.spatial = true;
    // Temp sounds passed by name are always spatial on this path.
    if (PrepareTempSource(source, file, volume)) PlayTempSound(source, position, min, max, volume, event);
}

void krAudio::PlayTempSound(const krString& file, float volume, krSoundEvent* event)
{
    krSoundSource source;
    if (PrepareTempSource(source, file, volume)) PlayTempSound(source, volume, event);
}
