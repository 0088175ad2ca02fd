/*
 * Saves and loads the control item's fields through one field list that the reader and the writer
 * share, then the base trigger block; its trigger handler does nothing.
 */
#include "game/missions/actions/krControlItem.h"

#include "game/missions/actions/krReservedFlag.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krControlItem::DeclareMessages(krMessageDeclarer<krControlItem>& messages)
{
    messages.Handle<krTriggerMessage, &krControlItem::OnTriggerMessage>();
}

template <class Fields> void krControlItem::ListFields(Fields& fields)
{
    fields.References(targetLinks);
    fields.Int32(control);
    fields.Int32(action);
    fields.Reference(subjectLink);
    // The flag is in the record only from data version kReservedFlagFrom on.
    fields.Int8(reservedFlag, kReservedFlagFrom);
}

void krControlItem::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krControlItem::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}
