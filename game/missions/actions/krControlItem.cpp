#include "game/missions/actions/krControlItem.h"

#include "game/missions/actions/krReservedFlag.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krControlItem::DeclareMessages(krMessageDeclarer<krControlItem>& messages)
{
    messages.Handle<krTriggerMessage, &krControlItem::OnFiring>();
}

void krControlItem::Write(krSerializeSave& writer)
{
    writer.WriteReferenceList(targetLinks);
    writer.WriteInt32(control);
    writer.WriteInt32(action);
    writer.WriteReference(subjectLink);
    writer.WriteInt8(reservedFlag);
    krTrigger::Write(writer);
}

void krControlItem::Read(krSerializeLoad& reader)
{
    reader.ReadReferenceList(targetLinks);
    control = reader.ReadInt32();
    action = reader.ReadInt32();
    reader.ReadReference(subjectLink);
    ReadReservedFlag(reader, reservedFlag);
    krTrigger::Read(reader);
}

void krControlItem::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}
