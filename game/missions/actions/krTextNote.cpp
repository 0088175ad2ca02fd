#include "game/missions/actions/krTextNote.h"

#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krTextNote::DeclareMessages(krMessageDeclarer<krTextNote>& messages)
{
    messages.Handle<krTriggerMessage, &krTextNote::OnFiring>();
}

void krTextNote::Write(krSerializeSave& writer)
{
    writer.WriteString(text);
    krTrigger::Write(writer);
}

void krTextNote::Read(krSerializeLoad& reader)
{
    reader.ReadString(text);
    krTrigger::Read(reader);
}

void krTextNote::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    FireFrom(instigator, false);
}

void krTextNote::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}
