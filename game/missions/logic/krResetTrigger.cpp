/*
 * Handles a trigger message while enabled: it replicates the firing, then sends krTriggerReset
 * with a single zero byte as payload to every link.
 */
#include "game/missions/logic/krResetTrigger.h"

void krResetTrigger::DeclareMessages(krMessageDeclarer<krResetTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krResetTrigger::OnTriggerMessage>();
}

void krResetTrigger::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    uint8_t unused = 0;
    SendToLinks(krTriggerReset::ClassId, &unused, 1);
}
