#pragma once
// Fired while enabled, replicates the firing, sets its bars flag and fires its
// links with its own id; a reset clears the flag, enabled or not. Nothing
// draws bars from the flag, and it is not saved: the record is the base block.
#include "game/missions/krTrigger.h"

class krCutSceneBars : public krTrigger
{
    KR_CLASS(krCutSceneBars, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCutSceneBars>& messages);

    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);

    uint8_t barsShown = 0;
};
