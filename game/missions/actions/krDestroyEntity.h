#pragma once
// The mission node that removes entities from the game. Fired while enabled it
// replicates the firing and deletes, through the scene with the removal flag
// clear (so an effect shows its destroy effect), every entity its links
// answer when asked for their targets. Its links are not fired and it keeps
// no fields of its own. Main thread only.
#include "game/missions/krTrigger.h"

#include <cstdint>

class krDestroyEntity : public krTrigger
{
    KR_CLASS(krDestroyEntity, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDestroyEntity>& messages);

    virtual void OnTriggerMessage(int32_t instigator);
};
