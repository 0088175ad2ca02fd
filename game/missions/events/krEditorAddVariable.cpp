#include "game/missions/events/krEditorAddVariable.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// The data versions from which the flags are in a dump.
constexpr int32_t kSaveConfigVersion = 71;
constexpr int32_t kResultFlagVersion = 81;
} // namespace

void krEditorAddVariable::DeclareMessages(krMessageDeclarer<krEditorAddVariable>& messages)
{
    messages.Handle<krTriggerMessage, &krEditorAddVariable::OnTrigger>();
}

template <class Fields> void krEditorAddVariable::ListFields(Fields& fields)
{
    fields.String(scriptText);
    fields.Int8(saveConfig, kSaveConfigVersion);
    fields.Int8(resultMustBeTrue, kResultFlagVersion);
}

void krEditorAddVariable::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krEditorAddVariable::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krEditorAddVariable::OnTrigger(int32_t instigator)
{
    ReplicateTriggerFire(GetEntityId(), instigator);
    RunScriptText();
    if (saveConfig) SaveConfigFile(Game().GetSettings());
    Fire(false);
}

// The host prints a script's error itself; its one result is dropped, so that
// firings leave the script stack as they found it.
void krEditorAddVariable::RunScriptText() const
{
    krLuaHost* host = Game().GetScriptHost();
    lua_State* state = host ? host->GetState() : nullptr;
    if (!state) return;
    const int top = lua_gettop(state);
    const krString text = scriptText;
    host->RunString(1, text);
    lua_settop(state, top);
}
