#include "game/missions/actions/krScriptClean.h"

#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krScriptClean::DeclareMessages(krMessageDeclarer<krScriptClean>& messages)
{
    messages.Handle<krTriggerMessage, &krScriptClean::OnFiring>();
}

void krScriptClean::Write(krSerializeSave& writer)
{
    writer.WriteInt8(cleanWorld);
    writer.WriteInt8(extraFlag);
    krTrigger::Write(writer);
}

void krScriptClean::Read(krSerializeLoad& reader)
{
    cleanWorld = uint8_t(reader.ReadInt8());
    extraFlag = uint8_t(reader.ReadInt8());
    krTrigger::Read(reader);
}

void krScriptClean::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    Fire(false);
}

void krScriptClean::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}
