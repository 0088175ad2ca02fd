/*
 * Hands each firing and its instigator to SwitchTriggerLinks with the krTriggerEnable class id.
 * The node keeps no state.
 */
#include "game/missions/logic/krEnableTrigger.h"

#include "game/missions/logic/krSwitchLinks.h"

void krEnableTrigger::DeclareMessages(krMessageDeclarer<krEnableTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krEnableTrigger::OnTrigger>();
}

void krEnableTrigger::OnTrigger(int32_t instigator)
{
    SwitchTriggerLinks(*this, krTriggerEnable::ClassId, instigator);
}
