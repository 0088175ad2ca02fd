/*
 * Two message handlers keep a flag that firing sets and a reset clears; firing goes on to the
 * links under this node's own id.
 */
#include "game/missions/actions/krCutSceneBars.h"

void krCutSceneBars::DeclareMessages(krMessageDeclarer<krCutSceneBars>& messages)
{
    messages.Handle<krTriggerReset, &krCutSceneBars::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krCutSceneBars::OnTriggerMessage>();
}

void krCutSceneBars::OnTriggerReset()
{
    barsShown = 0;
}

void krCutSceneBars::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    barsShown = 1;
    Fire(false);
}
