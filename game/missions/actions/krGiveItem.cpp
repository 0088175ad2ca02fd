/*
 * Relays a firing and answers target questions for the nodes behind it. Its target links, item and
 * reserved flag go through one field list for Write and Read, ahead of the base block.
 */
#include "game/missions/actions/krGiveItem.h"

#include "game/missions/actions/krReservedFlag.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krGiveItem::DeclareMessages(krMessageDeclarer<krGiveItem>& messages)
{
    messages.Handle<krTriggerMessage, &krGiveItem::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krGiveItem::OnTargetQuestion>();
}

template <class Fields> void krGiveItem::ListFields(Fields& fields)
{
    fields.References(targetLinks);
    fields.Int32(item);
    fields.Int8(reservedFlag, kReservedFlagFrom);
}

void krGiveItem::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krGiveItem::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krGiveItem::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    // Firing under its own id makes receivers ask this node for targets, which OnTargetQuestion
    // answers from the target links. With no links the instigator goes on unchanged.
    FireFrom(targetLinks.empty() ? instigator : GetEntityId(), false);
}

void krGiveItem::GetTriggerTarget(krTriggerTargets& request, int32_t size)
{
    // Two give items naming each other would pass the question back and forth:
    // the nesting cap ends it, and the asker keeps what was gathered.
    SendToTriggerList(GetOwnerScene(), targetLinks, krGetTriggerTarget::ClassId, &request, size,
                      GetEntityId());
}

// The two connection values are ignored; the question is passed on with this node as sender.
void krGiveItem::OnTargetQuestion(krTriggerTargets& request, int32_t size, int32_t, int32_t)
{
    GetTriggerTarget(request, size);
}
