#include "game/missions/actions/krCreateTextMessage.h"

#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krCreateTextMessage::DeclareMessages(krMessageDeclarer<krCreateTextMessage>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateTextMessage::OnFiring>();
}

void krCreateTextMessage::Write(krSerializeSave& writer)
{
    writer.WriteString(iconName);
    writer.WriteInt32(textKey);
    writer.WriteInt8(absolute);
    krTrigger::Write(writer);
}

void krCreateTextMessage::Read(krSerializeLoad& reader)
{
    reader.ReadString(iconName);
    textKey = reader.ReadInt32();
    absolute = uint8_t(reader.ReadInt8());
    krTrigger::Read(reader);
}

void krCreateTextMessage::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    FireFrom(instigator, false);
}

void krCreateTextMessage::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}
