/*
 * Relays resets and firings. The reset handler unwraps the message's byte and passes it to every
 * link. Firings go on with their instigator only while enabled.
 */
#include "game/missions/logic/krDummyTrigger.h"

void krDummyTrigger::DeclareMessages(krMessageDeclarer<krDummyTrigger>& messages)
{
    messages.Handle<krTriggerReset, &krDummyTrigger::OnResetMessage>();
    messages.Handle<krTriggerMessage, &krDummyTrigger::OnTrigger>();
}

void krDummyTrigger::OnResetMessage(uint8_t& payload, int32_t size, int32_t, int32_t)
{
    OnTriggerReset(&payload, size);
}

void krDummyTrigger::OnTriggerReset(void* payload, int32_t)
{
    // Always sends one byte, the size of krTriggerReset's payload, whatever size came in.
    SendToLinks(krTriggerReset::ClassId, payload, 1);
}

bool krDummyTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return false;
    return FireFrom(instigator, false);
}
