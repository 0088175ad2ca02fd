#pragma once
// Fired while enabled, replicates the firing and sends krTriggerReset straight
// to each of its links, on every peer that runs it; nothing behind it is fired.
#include "game/missions/krTrigger.h"

class krResetTrigger : public krTrigger
{
    KR_CLASS(krResetTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krResetTrigger>& messages);

    virtual void OnTriggerMessage(int32_t instigator);
};
