#pragma once
// Plays a sound when it fires: one file, picked at random, of those that match
// its pattern under "Audio". A one-shot goes to the audio device and is
// forgotten; a looped sound stays with the node, follows its target every
// step, and plays until the node goes or hands it over (krGetTriggerSound,
// which a destroy-sound node sends). The sound stands at the offset on the
// last entity its target answers with, or at the position as a world point.
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/missions/krTrigger.h"

class krAudio;
class krSound;

// The receiver hands over the looped sound it holds (null for none) and forgets it.
KR_MESSAGE_CLASS(krGetTriggerSound, krSound*)

class krCreateSound : public krTrigger
{
    KR_CLASS(krCreateSound, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateSound>& messages);

    krCreateSound() = default;
    ~krCreateSound() override;

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnUpdate();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnGetTriggerSound(krSound*& out);

    int32_t target = 0;
    krString fileName;
    uint8_t spatial = 0;
    krVertex position;
    float minDistance = 100.0f;
    float maxDistance = 1000.0f;
    uint8_t looped = 0;
    uint8_t specialVolume = 0;
    // The looped sound held; not saved.
    krSound* sound = nullptr;
    // The device that loaded the sound, which takes it back.
    krAudio* soundAudio_ = nullptr;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The offset placed on the last entity of the target's answer; false when
    // any of them does not answer.
    bool PlaceOnTarget(krVertex& placed) const;
    void ReleaseHeldSound();

    void OnDestroyMessage(uint8_t& data);
};
