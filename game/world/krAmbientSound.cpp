/*
 * Runs an ambient emitter. Load lists the files for the name and starts a looping sound when
 * exactly one exists. Update counts the timer down by each step; when it falls below zero and
 * several files exist, it plays one picked file as a one-shot. While that one-shot plays, the
 * timer is held at kNoEndTimeout, so a lost end report only delays the next pick. OnFinished,
 * called when the one-shot ends, replaces that timeout with a 5 to 10 second pause.
 */
#include "game/world/krAmbientSound.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "game/level/krLevelRules.h"

namespace
{

constexpr float kPauseMin = 5.0f;
constexpr float kPauseMax = 10.0f;

} // namespace

krAmbientSound::~krAmbientSound()
{
    krAudio* audio = game_.GetAudio();
    if (!audio) return;
    audio->ForgetEvent(this);
    if (loop) audio->ReleaseSound(loop);
}

void krAmbientSound::Load(const krString& ambientName)
{
    name = ambientName;
    timer = 0.0f;
    if (!krIsSafeAmbientName(ambientName))
    {
        krConsoleHub::Printf("Ambient sound %ls: not a sound name, left silent", ambientName);
        return;
    }
    ListFiles(files, krString::Format(u"Audio\\Ambient\\%ls*.WAV", ambientName), true, true);
    krAudio* audio = game_.GetAudio();
    // Zero files, several files or no audio device leave loop null. Update then plays several
    // files in turn, and stays idle when files is empty.
    if (files.size() != 1 || !audio) return;
    // Never null: a file that cannot be decoded gives a silent sound.
    loop = audio->LoadSound(files[0], true, false);
    loop->SetMinMax(minDistance, maxDistance);
    loop->SetPosition(position, krVertex::Zero);
    SoundVolumeGroup().AddChild(loop);
    loop->Play(-1);
}

void krAmbientSound::Update(const krUpdateData& update)
{
    if (files.empty() || loop) return;
    const float t = timer - update.stepTime;
    if (!(t < 0.0f))
    {
        timer = t;
        return;
    }
    timer = kNoEndTimeout;
    // A negative pick wraps when cast to size_t, and the modulo still gives an index inside files.
    const krString& file = files[size_t(DrawPick()) % files.size()];
    // The one-shot belongs to no group: the group's volume goes in once, here.
    const float volume = SoundVolumeGroup().GetVolume();
    if (krAudio* audio = game_.GetAudio())
        audio->PlayTempSound(file, position, minDistance, maxDistance, volume, this);
}

int krAmbientSound::DrawPick()
{
    if (picked) return ownDraws.NextInt();
    picked = true;
    const int first = RandomInt();
    ownDraws = krRandomSequence(uint32_t(first));
    return first;
}

void krAmbientSound::OnFinished()
{
    timer = ownDraws.NextFloat(kPauseMin, kPauseMax);
}
