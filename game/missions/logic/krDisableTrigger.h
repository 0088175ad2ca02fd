#pragma once
// When fired (and enabled), replicates the firing and sends krTriggerDisable
// straight to each of its links, which disable themselves; the firing itself goes
// no further. A reset leaves it alone.
#include "game/missions/krTrigger.h"

class krDisableTrigger : public krTrigger
{
    KR_CLASS(krDisableTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDisableTrigger>& messages);

    virtual void OnTrigger(int32_t instigator);
};
