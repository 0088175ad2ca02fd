#pragma once
// Stops the looped sounds of the create-sound nodes it links to: it takes each
// held sound over and gives it back to the audio device. Its links are not
// fired; the record is the base block alone.
#include "game/missions/krTrigger.h"

class krDestroySound : public krTrigger
{
    KR_CLASS(krDestroySound, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDestroySound>& messages);

    virtual void OnTriggerMessage(int32_t instigator);
};
