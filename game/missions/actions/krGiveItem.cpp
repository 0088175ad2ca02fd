#include "game/missions/actions/krGiveItem.h"

#include "game/missions/actions/krReservedFlag.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krGiveItem::DeclareMessages(krMessageDeclarer<krGiveItem>& messages)
{
    messages.Handle<krTriggerMessage, &krGiveItem::OnFiring>();
    messages.Handle<krGetTriggerTarget, &krGiveItem::OnTargetQuestion>();
}

void krGiveItem::Write(krSerializeSave& writer)
{
    writer.WriteReferenceList(targetLinks);
    writer.WriteInt32(item);
    writer.WriteInt8(reservedFlag);
    krTrigger::Write(writer);
}

void krGiveItem::Read(krSerializeLoad& reader)
{
    reader.ReadReferenceList(targetLinks);
    item = reader.ReadInt32();
    ReadReservedFlag(reader, reservedFlag);
    krTrigger::Read(reader);
}

void krGiveItem::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    FireFrom(targetLinks.empty() ? instigator : GetEntityId(), false);
}

void krGiveItem::GetTriggerTarget(krTriggerTargets& request, int32_t size)
{
    // Two give items naming each other would pass the question back and forth:
    // the nesting cap ends it, and the asker keeps what was gathered.
    SendToTriggerList(GetOwnerScene(), targetLinks, krGetTriggerTarget::ClassId, &request, size,
                      GetEntityId());
}

void krGiveItem::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krGiveItem::OnTargetQuestion(krTriggerTargets* request, int32_t size, int32_t, int32_t)
{
    GetTriggerTarget(*request, size);
}
