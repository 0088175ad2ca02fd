/*
 * Takes looped sounds away from the create-sound nodes its links name and releases them through
 * the game's audio device.
 */
#include "game/missions/actions/krDestroySound.h"

#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/runtime/krEngine.h"
#include "game/missions/actions/krCreateSound.h"

void krDestroySound::DeclareMessages(krMessageDeclarer<krDestroySound>& messages)
{
    messages.Handle<krTriggerMessage, &krDestroySound::OnTriggerMessage>();
}

void krDestroySound::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    for (const int32_t link : std::vector<int32_t>(links))
    {
        krMessageReceiver* node = krScene::GetEntity(GetOwnerScene(), link);
        krSound* sound = nullptr;
        // A link that is gone, does not answer, or holds no sound is passed over; links are read
        // from a copy of the list.
        if (!node || !krSendMessage<krGetTriggerSound>(*node, sound) || !sound) continue;
        if (krAudio* audio = Game().GetAudio()) audio->ReleaseSound(sound);
    }
}
