/*
 * Implements the start-up and debugging switches as script commands. Most of them only write
 * fields of krAppSettings::Global(), which start-up and other parts of the program read later.
 * Some act at once: setwarninglevel also sets the console hub's level, setdebug switches file
 * debug mode, and setlanguage and initfonts call into the engine. setlanguage does anything only
 * after setdebug has turned debug mode on.
 */
#include "engine/app/commands/krAppCommandsSettings.h"

#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineFonts.h"

int32_t ClampWarningLevel(int64_t level)
{
    // Negative levels and levels above 2 both become 3; e.g. 7 gives 3, -1 gives 3 and 2 stays 2.
    // The 64-bit value is tested before it is narrowed, so a huge value cannot wrap into 0 to 2.
    return level >= 0 && level <= 2 ? int32_t(level) : 3;
}

void SetDebugMode(int64_t code)
{
    // The unlock code comes from the DebugCode variable, or the built-in default when that
    // variable is unset; a wrong code turns debug mode off rather than leaving it as it was.
    const int32_t unlockCode = krVariables.Get(u"DebugCode").GetInt(kDefaultDebugCode);
    bool& debugMode = krAppSettings::Global().debugMode;
    debugMode = code == int64_t(unlockCode);
    // File debug mode follows the flag on every call, on or off.
    SetFileDebugMode(debugMode);
}

namespace
{

void SetApplicationName(const char* name)
{
    krAppSettings::Global().applicationName = krString::FromUtf8(name);
}

int SetAppNameCommand(lua_State* state)
{
    SetApplicationName(luaL_checkstring(state, 1));
    return 0;
}

int SetWarningLevelCommand(lua_State* state)
{
    int32_t& warningLevel = krAppSettings::Global().warningLevel;
    warningLevel = ClampWarningLevel(luaL_checkinteger(state, 1));
    krLuaHost::FromState(state)->GetHub()->SetLevel(warningLevel);
    return 0;
}

int SetWindowedCommand(lua_State*)
{
    krAppSettings::Global().windowed = true;
    return 0;
}

int SetDebugCommand(lua_State* state)
{
    SetDebugMode(luaL_checkinteger(state, 1));
    return 0;
}

int SetForcePixelShaderModelCommand(lua_State* state)
{
    // The value is major x 10 + minor, e.g. 30 for model 3.0.
    krAppSettings::Global().forcePixelShaderModel = int32_t(luaL_checkinteger(state, 1));
    return 0;
}

int SetForceVertexShaderModelCommand(lua_State* state)
{
    krAppSettings::Global().forceVertexShaderModel = int32_t(luaL_checkinteger(state, 1));
    return 0;
}

void LoadLanguage(const char* name)
{
    krEngine::Global().LoadLanguage(krString::FromUtf8(name));
}

// Outside debug mode the argument is not even read, so a call without one is no error.
int SetLanguageCommand(lua_State* state)
{
    if (krAppSettings::Global().debugMode) LoadLanguage(luaL_checkstring(state, 1));
    return 0;
}

int SetMemDebugCommand(lua_State* state)
{
    luaL_checkinteger(state, 1);
    return 0;
}

int DetectFirstRunCommand(lua_State*)
{
    return 0;
}

int InitFontsCommand(lua_State*)
{
    InitFonts();
    return 0;
}

constexpr krScriptCommand kSettingsCommands[] = {
    {"setappname", &SetAppNameCommand},
    {"setwarninglevel", &SetWarningLevelCommand},
    {"setwindowed", &SetWindowedCommand},
    {"setdebug", &SetDebugCommand},
    {"setforcepsm", &SetForcePixelShaderModelCommand},
    {"setforcevsm", &SetForceVertexShaderModelCommand},
    {"setlanguage", &SetLanguageCommand},
    {"setmemdebug", &SetMemDebugCommand},
    {"detectfirstrun", &DetectFirstRunCommand},
    {"initfonts", &InitFontsCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppSettingsCommands()
{
    return kSettingsCommands;
}
