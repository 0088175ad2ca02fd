/*
 * Forwards an enabled node's firings with their instigator. The krTriggerDelay handler only marks
 * the node as one that is served last.
 */
#include "game/missions/logic/krDelayTrigger.h"

void krDelayTrigger::DeclareMessages(krMessageDeclarer<krDelayTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krDelayTrigger::OnTrigger>();
    messages.Handle<krTriggerDelay, &krDelayTrigger::OnTriggerDelay>();
}

bool krDelayTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return false;
    return FireFrom(instigator, false);
}
