/*
 * A trigger node that saves an icon name, a text key and a flag through one field list shared by
 * Write and Read. At run time it only relays its firing.
 */
#include "game/missions/actions/krCreateTextMessage.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krCreateTextMessage::DeclareMessages(krMessageDeclarer<krCreateTextMessage>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateTextMessage::OnTriggerMessage>();
}

template <class Fields> void krCreateTextMessage::ListFields(Fields& fields)
{
    fields.String(iconName);
    fields.Int32(textKey);
    fields.Int8(absolute);
}

void krCreateTextMessage::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateTextMessage::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

// Disabled, it neither replicates nor passes the firing on; enabled, its links fire with the
// original instigator.
void krCreateTextMessage::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    FireFrom(instigator, false);
}
