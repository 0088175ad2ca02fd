#pragma once
// When fired (and enabled), replicates the firing and sends krTriggerEnable
// straight to each of its links, which enable themselves; the firing itself goes
// no further. A reset leaves it alone.
#include "game/missions/krTrigger.h"

class krEnableTrigger : public krTrigger
{
    KR_CLASS(krEnableTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEnableTrigger>& messages);

    virtual void OnTrigger(int32_t instigator);
};
