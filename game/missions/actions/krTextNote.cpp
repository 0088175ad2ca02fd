/*
 * The text note's record holds just its text ahead of the base block. Its only message, the
 * trigger, is passed on unchanged while the note is enabled.
 */
#include "game/missions/actions/krTextNote.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krTextNote::DeclareMessages(krMessageDeclarer<krTextNote>& messages)
{
    messages.Handle<krTriggerMessage, &krTextNote::OnTriggerMessage>();
}

template <class Fields> void krTextNote::ListFields(Fields& fields)
{
    // The text is the note's only field. It is stored in the record but never read at run time.
    fields.String(text);
}

void krTextNote::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krTextNote::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krTextNote::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    // The firing is replicated before it is fired locally. Both calls carry the same instigator,
    // so the firing leaves with the instigator it arrived with.
    ReplicateTriggerFire(GetEntityId(), instigator);
    FireFrom(instigator, false);
}
