#include "game/missions/logic/krDelayTrigger.h"

void krDelayTrigger::DeclareMessages(krMessageDeclarer<krDelayTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krDelayTrigger::OnTriggerMessage>();
    messages.Handle<krTriggerDelay, &krDelayTrigger::OnDelayMessage>();
}

void krDelayTrigger::OnTriggerMessage(int32_t* instigator)
{
    OnTrigger(*instigator);
}

void krDelayTrigger::OnDelayMessage()
{
    OnTriggerDelay();
}

bool krDelayTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return false;
    return FireFrom(instigator, false);
}
