/*
 * Plays a sound file when the node fires and, for a looped sound, keeps it and moves it with its
 * target on each update. ListFields names the record's fields once for Write and Read alike, so
 * saving and loading take them in one order, ahead of the base block. Firing and OnUpdate share
 * PlaceOnTarget. The held sound goes back to its device only through ReleaseHeldSound, unless
 * OnGetTriggerSound hands it away first.
 */
#include "game/missions/actions/krCreateSound.h"

#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <utility>

namespace
{
constexpr int32_t kSoundPositionWSince = 80;
constexpr int32_t kSpecialVolume = 21;
} // namespace

void krCreateSound::DeclareMessages(krMessageDeclarer<krCreateSound>& messages)
{
    messages.Handle<krTriggerDestroy, &krCreateSound::OnDestroyMessage>();
    messages.Handle<krUpdate, &krCreateSound::OnUpdate>();
    messages.Handle<krTriggerMessage, &krCreateSound::OnTriggerMessage>();
    messages.Handle<krGetTriggerSound, &krCreateSound::OnGetTriggerSound>();
}

krCreateSound::~krCreateSound()
{
    ReleaseHeldSound();
}

// Both members are cleared before the release. A second call, as from Destroy followed by the
// destructor, therefore finds nothing and does not release twice. The sound goes back to the
// device that loaded it.
void krCreateSound::ReleaseHeldSound()
{
    krSound* held = std::exchange(sound, nullptr);
    if (!held) return;
    krAudio* audio = std::exchange(soundAudio_, nullptr);
    if (audio) audio->ReleaseSound(held);
}

void krCreateSound::Destroy(void* data)
{
    ReleaseHeldSound();
    krTrigger::Destroy(data);
}

template <class Fields> void krCreateSound::ListFields(Fields& fields)
{
    fields.Reference(target);
    fields.String(fileName);
    fields.Int8(spatial);
    fields.XYZW(position, kSoundPositionWSince);
    fields.Float(minDistance);
    fields.Float(maxDistance);
    fields.Int8(looped);
    fields.Int8(specialVolume, kSpecialVolume);
}

void krCreateSound::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateSound::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

// Turns the offset by the entity's orientation and adds the entity's position: an entity at (10,
// 0, 5) with no rotation and offset (1, 2, 3) gives (11, 2, 8). On any failure placed is left as
// it was, so callers keep the world point.
bool krCreateSound::PlaceOnTarget(krVertex& placed) const
{
    if (target == 0) return false;
    krScene* scene = GetOwnerScene();
    krTriggerTargets answer;
    if (!AskTriggerTargets(scene, target, answer) || answer.empty()) return false;
    krMessageReceiver* entity = krScene::GetEntity(scene, answer.back());
    krOrientationData pose{};
    if (!entity || !krSendMessage<krOrientation>(*entity, pose)) return false;
    const krVertex turned = pose.orientation.ToMatrix() * position;
    placed = {pose.position.x + turned.x, pose.position.y + turned.y, pose.position.z + turned.z, 0.0f};
    return true;
}

void krCreateSound::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krStringArray files;
    ListFiles(files, krString::Format(u"Audio\\%ls", fileName), true, true);
    krAudio* audio = Game().GetAudio();
    if (!files.empty() && audio)
    {
        krVertex at = position;
        PlaceOnTarget(at);
        // Indexes by a random number modulo the count: with three files and 7 drawn, 7 % 3 = 1
        // picks the second.
        const krString& file = files[size_t(RandomInt()) % files.size()];
        if (looped)
        {
            // A node holds one sound: the one of an earlier firing would loop on
            // with nobody left to stop it.
            ReleaseHeldSound();
            sound = audio->LoadSound(file, spatial != 0, false);
            soundAudio_ = audio;
            if (spatial)
            {
                sound->SetPosition(at, krVertex::Zero);
                sound->SetMinMax(minDistance, maxDistance);
            }
            SoundVolumeGroup().AddChild(sound);
            sound->Play(-1);
        }
        else
        {
            // A set specialVolume plays at full volume; otherwise the one-shot takes the group's
            // volume as it stands now.
            const float volume = specialVolume ? 1.0f : SoundVolumeGroup().GetVolume();
            if (spatial)
                audio->PlayTempSound(file, at, minDistance, maxDistance, volume, nullptr);
            else
                audio->PlayTempSound(file, volume, nullptr);
        }
    }
    FireFrom(instigator, false);
}

void krCreateSound::OnUpdate()
{
    krVertex at;
    if (sound && PlaceOnTarget(at)) sound->SetPosition(at, krVertex::Zero);
}

void krCreateSound::OnGetTriggerSound(krSound*& out)
{
    // The taker now owns the sound; with it forgotten here, ReleaseHeldSound no longer gives it
    // back.
    out = std::exchange(sound, nullptr);
}

void krCreateSound::OnDestroyMessage(uint8_t& data)
{
    Destroy(&data);
}
