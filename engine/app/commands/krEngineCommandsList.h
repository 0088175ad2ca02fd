#pragma once
// The engine commands, grouped by theme in the krEngineCommands*.cpp files and
// put in one table by RegisterEngineCommands. Each reads its arguments with the
// script library's checks before any C++ object with a destructor exists (see
// engine/app/krLua.h).
#include "engine/app/lua/krLua.h"
#include "engine/runtime/krEngine.h"

namespace krEngineCommand
{

// Queries and no-ops.
int GetPerformanceIndex(lua_State* state);
int MemCheck(lua_State* state);
int ReturnZero(lua_State* state);
int Version(lua_State* state);
int PrintMLPStack(lua_State* state);
int TexDump(lua_State* state);
int LanguageRefresh(lua_State* state);
int StartFPSCounting(lua_State* state);
int StopFPSCounting(lua_State* state);

// Overlays, wireframe, time.
int SwitchEngineFlag(lua_State* state, krEngineFlag flag);
template <krEngineFlag Flag> int SwitchOverlay(lua_State* state)
{
    return SwitchEngineFlag(state, Flag);
}
int Wireframe(lua_State* state);
int TimeScalar(lua_State* state);
int SleepTime(lua_State* state);

// The in-game console and the log consoles.
int ActivateConsole(lua_State* state);
int EnableConsole(lua_State* state);
int RTFConsole(lua_State* state);
int TextConsole(lua_State* state);

int Screenshot(lua_State* state);

// Resource folders.
int AddTextureFolder(lua_State* state);
int RemoveTextureFolder(lua_State* state);
int AddShaderFolder(lua_State* state);
int RemoveShaderFolder(lua_State* state);

} // namespace krEngineCommand
