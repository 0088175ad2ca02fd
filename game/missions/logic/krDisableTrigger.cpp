#include "game/missions/logic/krDisableTrigger.h"

#include "game/missions/logic/krSwitchLinks.h"

void krDisableTrigger::DeclareMessages(krMessageDeclarer<krDisableTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krDisableTrigger::OnTriggerMessage>();
}

void krDisableTrigger::OnTriggerMessage(int32_t* instigator)
{
    OnTrigger(*instigator);
}

void krDisableTrigger::OnTrigger(int32_t instigator)
{
    SwitchTriggerLinks(*this, krTriggerDisable::ClassId, instigator);
}
