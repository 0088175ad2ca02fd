/*
 * Gives scripts and the console access to configuration variables and, while a game runs, to
 * shader parameters. Reads go through GetVisibleVariable, which returns an empty string for a
 * secret variable, so getvar and printvar cannot reveal one; var can still write any variable.
 * getshadervar reads from the running game's shader-parameter table, and configsave writes the
 * variable set to the configuration file.
 */
#include "engine/app/commands/krAppCommandsVariables.h"

#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krLuaHostBuffer.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krGameAccess.h"
#include "engine/video/shaders/krShaderParams.h"

#include <cstring>

krString GetVisibleVariable(const krString& name)
{
    if (krIsSecretVariable(name)) return krString();
    return krVariables.GetByName(name).GetValue();
}

void PrintVariable(const krString& name, krConsoleHub* hub)
{
    hub->Print(0, GetVisibleVariable(name));
}

namespace
{

void SetVariable(const char* name, const char* value)
{
    krVariables.Set(krString::FromUtf8(name), krString::FromUtf8(value), false);
}

int VarCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const char* value = luaL_checkstring(state, 2);
    SetVariable(name, value);
    return 0;
}

int GetVarCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    // The UTF-8 text is kept in a buffer tied to the script state while lua_pushlstring copies it;
    // passing the length keeps any embedded zero bytes.
    std::string& value = PushScriptBuffer(state);
    value = GetVisibleVariable(krString::FromUtf8(name)).ToUtf8();
    lua_pushlstring(state, value.data(), value.size());
    return 1;
}

void PrintVariableUtf8(lua_State* state, const char* name)
{
    PrintVariable(krString::FromUtf8(name), krLuaHost::FromState(state)->GetHub());
}

int PrintVarCommand(lua_State* state)
{
    PrintVariableUtf8(state, luaL_checkstring(state, 1));
    return 0;
}

void PrintShaderVariable(lua_State* state, const char* name)
{
    krConsoleHub* hub = krLuaHost::FromState(state)->GetHub();
    krShaderParams* params = GetGameShaderParams();
    if (params == nullptr)
    {
        krConsoleHub::Printf(hub, "getshadervar: no game is running");
        return;
    }
    // Asking makes the parameter, as the game's own lookups do; one that was
    // never given a value prints nothing, nor does a texture, whose value is no
    // number.
    const uint32_t id = params->AddParam(krString::FromUtf8(name), krShaderParamFloat, true, false);
    krShaderParamEntry* entry = nullptr;
    // The entry needs at least 4 bytes before its first float is copied out, and memcpy avoids
    // assuming the data is aligned for a float; a parameter of several floats prints only its
    // first.
    if (params->FindById(id, &entry) && entry->HasValue() && entry->GetSize() >= 4 &&
        entry->GetType() != krShaderParamTexture)
    {
        float value;
        std::memcpy(&value, entry->GetData(), sizeof value);
        krConsoleHub::Printf(hub, "%f", double(value));
    }
}

int GetShaderVarCommand(lua_State* state)
{
    PrintShaderVariable(state, luaL_checkstring(state, 1));
    return 0;
}

int ConfigSaveCommand(lua_State*)
{
    SaveConfigFile(krVariables);
    return 0;
}

constexpr krScriptCommand kVariableCommands[] = {
    {"var", &VarCommand},
    {"getvar", &GetVarCommand},
    {"printvar", &PrintVarCommand},
    {"getshadervar", &GetShaderVarCommand},
    {"configsave", &ConfigSaveCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppVariableCommands()
{
    return kVariableCommands;
}
