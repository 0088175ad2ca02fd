/*
 * Hands each firing and its instigator to SwitchTriggerLinks with the krTriggerDisable class id.
 * The node keeps no state of its own.
 */
#include "game/missions/logic/krDisableTrigger.h"

#include "game/missions/logic/krSwitchLinks.h"

void krDisableTrigger::DeclareMessages(krMessageDeclarer<krDisableTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krDisableTrigger::OnTrigger>();
}

void krDisableTrigger::OnTrigger(int32_t instigator)
{
    SwitchTriggerLinks(*this, krTriggerDisable::ClassId, instigator);
}
