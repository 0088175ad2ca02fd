/*
 * Implements the effect sound, whose settings come from effect-file elements or a car model's
 * property table. When the scene adds it, it either plays a random file of its FileName pattern
 * once, or clones a random sound of its named container as a voice. Orientation messages place it
 * by applying the transform to its offset. Manual updates pass that position to the voice with a
 * velocity taken from the change. Removal from the scene, or the destructor, stops the voice and
 * gives it back to the device that made it.
 */
#include "game/fx/sound/krEffectSound.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/core/krEffectFilePatterns.h"
#include "game/fx/sound/krSoundContainer.h"

#include <algorithm>
#include <cmath>

namespace
{
// A model node's number; text that is no finite number reads 0.
float EffectSoundProperty(const krPropertyTable& properties, const char16_t* key)
{
    const float value = properties.Get(key).GetFloat(0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

// A volume below 0 would play the sound inverted at full strength: it is silence.
float AudibleVolume(float volume)
{
    return std::max(volume, 0.0f);
}
} // namespace

krEffectSound::krEffectSound(const krEffectSound& other)
    : krMessageReceiver(other), krXmlElementHandler(other), containerName(other.containerName),
      fileName(other.fileName), volume(other.volume), minRange(other.minRange), maxRange(other.maxRange),
      looping(other.looping), position(other.position), spatial(other.spatial), game_(other.game_)
{
    // The offset is a C array, so it is copied here rather than in the initialiser list. voice_
    // and voiceAudio_ keep their null defaults, so a copy starts with no voice.
    std::copy(std::begin(other.offset), std::end(other.offset), offset);
}

krEffectSound::~krEffectSound()
{
    // OnSceneDel returns at once when no voice is held, so a destruction after a removal releases
    // nothing twice.
    OnSceneDel();
}

int32_t krEffectSound::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    const bool sound = StrEqualNoCase(name, "Sound");
    const bool pos = StrEqualNoCase(name, "Pos");
    const bool level = StrEqualNoCase(name, "Volume");
    // Attributes come as a null-terminated list of key/value pairs, so each step moves two. Keys
    // match without case, and unknown keys, or keys under another element, are ignored.
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (sound && StrEqualNoCase(key, "Container"))
            containerName = krString::FromUtf8(value);
        else if (sound && StrEqualNoCase(key, "FileName"))
        {
            fileName = krString::FromUtf8(value);
            // The result is dropped here; PlayFile repeats the check before playing.
            IsEffectFilePattern(fileName, u"Sound");
        }
        else if (sound && StrEqualNoCase(key, "Looping"))
            looping = krXml::Int(value) != 0;
        else if (sound && StrEqualNoCase(key, "Spatial"))
            spatial = krXml::Int(value) != 0;
        else if (pos && StrEqualNoCase(key, "OffsetX"))
            ReadEffectFloat(value, offset[0]);
        else if (pos && StrEqualNoCase(key, "OffsetY"))
            ReadEffectFloat(value, offset[1]);
        else if (pos && StrEqualNoCase(key, "OffsetZ"))
            ReadEffectFloat(value, offset[2]);
        else if (level && StrEqualNoCase(key, "Value"))
            ReadEffectFloat(value, volume);
        else if (level && StrEqualNoCase(key, "MinRange"))
            ReadEffectFloat(value, minRange);
        else if (level && StrEqualNoCase(key, "MaxRange"))
            ReadEffectFloat(value, maxRange);
    }
    return 1;
}

void krEffectSound::ReadProperties(const krPropertyTable& properties)
{
    // FileName and Spatial are not read here, so they keep their current values.
    containerName = properties.Get(u"Container").GetValue();
    offset[0] = EffectSoundProperty(properties, u"OffsetX");
    offset[1] = EffectSoundProperty(properties, u"OffsetY");
    offset[2] = EffectSoundProperty(properties, u"OffsetZ");
    looping = properties.Get(u"Looping").GetInt(0) != 0;
    volume = EffectSoundProperty(properties, u"Volume");
    minRange = EffectSoundProperty(properties, u"Min");
    maxRange = EffectSoundProperty(properties, u"Max");
}

void krEffectSound::OnSceneAdd()
{
    // A file pattern wins, and only one of the two paths runs.
    if (!fileName.IsEmpty())
        PlayFile();
    else
        StartVoice();
}

void krEffectSound::PlayFile()
{
    // Refused when it was read.
    if (!IsEffectFilePattern(fileName, nullptr)) return;
    krStringArray files;
    // A failed listing prints the pattern and plays nothing.
    if (!ListFiles(files, fileName, true, true))
    {
        krConsoleHub::Printf("FileName %ls not found", fileName);
        return;
    }
    // The cast to size_t happens before the modulo, so a negative RandomInt still gives an index
    // in range. E.g. 3 files and a draw of 7 pick index 1.
    const krString& file = files[size_t(RandomInt()) % files.size()];
    // A temporary sound is in no group: the group's volume goes in here, once.
    const float level = AudibleVolume(volume) * EffectsVolumeGroup().GetVolume();
    krAudio* audio = game_.GetAudio();
    if (!audio) return;
    // Only a spatial sound gets the position and the min/max range.
    if (spatial)
        audio->PlayTempSound(file, position, minRange, maxRange, level, nullptr);
    else
        audio->PlayTempSound(file, level, nullptr);
}

void krEffectSound::StartVoice()
{
    // Looked up once: a container that enters later is not heard.
    krSoundContainer* container = krContainerRegistry<krSoundContainer>::FindOrReport(game_, containerName);
    krAudio* audio = game_.GetAudio();
    // A voice already held stops a second start, so repeated scene adds do not stack voices.
    if (!container || container->GetSounds().empty() || !audio || voice_) return;
    krSound* sound = container->GetSounds()[size_t(RandomInt()) % container->GetSounds().size()];
    // The voice is its own krSound from Clone, not the container's entry. It is given back through
    // voiceAudio_.
    voice_ = sound->Clone();
    voiceAudio_ = audio;
    // The voice joins the effects group, which is why SetVolume below takes the bare volume while
    // PlayFile multiplies by the group's.
    EffectsVolumeGroup().AddChild(voice_);
    voice_->SetPosition(position, krVertex::Zero);
    voice_->SetVolume(AudibleVolume(volume));
    voice_->SetMinMax(minRange, maxRange);
    voice_->SetPriority(container->priority);
    voice_->Play(looping ? -1 : 0);
}

void krEffectSound::OnSceneDel()
{
    if (!voice_) return;
    // voice_ is cleared before Stop and the release, so any later call here finds no voice to
    // release again.
    krSound* voice = voice_;
    voice_ = nullptr;
    voice->Stop();
    if (voiceAudio_) voiceAudio_->ReleaseSound(voice);
}

void krEffectSound::OnManualUpdate(const krManualUpdateData& update)
{
    // A step of no time has no velocity: the voice keeps the one it has.
    if (!voice_ || !(update.stepTime > 0.0f)) return;
    const krVertex& was = voice_->GetPosition();
    // E.g. a move of 2 units in x over a 0.1 s step gives velocity x 20.
    const float perSecond = 1.0f / update.stepTime;
    krVertex velocity;
    velocity.x = (position.x - was.x) * perSecond;
    velocity.y = (position.y - was.y) * perSecond;
    velocity.z = (position.z - was.z) * perSecond;
    velocity.w = 0.0f;
    voice_->SetPosition(position, velocity);
}

void krEffectSound::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    const krMatrix34& m = data.transform;
    const float ox = offset[0];
    const float oy = offset[1];
    const float oz = offset[2];
    // The offset is transformed as a point: the 3x3 part times the offset, plus the fourth column.
    // E.g. an identity 3x3 part with column (10, 0, 0) and offset (0, 1, 0) gives (10, 1, 0).
    position.x = m.m[0][0] * ox + m.m[0][1] * oy + m.m[0][2] * oz + m.m[0][3];
    position.y = m.m[1][0] * ox + m.m[1][1] * oy + m.m[1][2] * oz + m.m[1][3];
    position.z = m.m[2][0] * ox + m.m[2][1] * oy + m.m[2][2] * oz + m.m[2][3];
    position.w = 0.0f;
}
