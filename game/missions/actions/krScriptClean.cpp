/*
 * Writes the node's two bytes ahead of the base trigger record and reads them back the same way,
 * and relays each firing while the node is enabled.
 */
#include "game/missions/actions/krScriptClean.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krScriptClean::DeclareMessages(krMessageDeclarer<krScriptClean>& messages)
{
    messages.Handle<krTriggerMessage, &krScriptClean::OnTriggerMessage>();
}

// One list drives both writing and reading, so the bytes always stay in the order cleanWorld, then
// extraFlag.
template <class Fields> void krScriptClean::ListFields(Fields& fields)
{
    fields.Int8(cleanWorld);
    fields.Int8(extraFlag);
}

void krScriptClean::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krScriptClean::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krScriptClean::OnTriggerMessage(int32_t instigator)
{
    // A disabled node neither replicates nor fires.
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    Fire(false);
}
