/*
 * Script commands that query the global engine or print its state. Printing goes to the console
 * hub of the Lua host that called the command. Commands that give the script a value push one
 * number and return 1; the rest return 0.
 */
#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/lua/krLuaHost.h"

namespace
{

krConsoleHub* HubOf(lua_State* state)
{
    return krLuaHost::FromState(state)->GetHub();
}

// An MLP deleted while the engine still held it reads as its destructor left
// it named.
void PrintMLPLine(krConsoleHub* hub, size_t index, const krMLP* mlp, bool gone)
{
    // There are three cases: a live MLP prints its name, a slot flagged gone prints the destroyed
    // name, and an empty slot prints "null".
    if (mlp != nullptr)
        krConsoleHub::Printf(hub, "%d. %ls", int32_t(index), mlp->GetName());
    else if (gone)
        krConsoleHub::Printf(hub, "%d. %ls", int32_t(index), krString(krMLP::kDestroyedName));
    else
        krConsoleHub::Printf(hub, "%d. null", int32_t(index));
}

} // namespace

namespace krEngineCommand
{

int GetPerformanceIndex(lua_State* state)
{
    lua_pushnumber(state, krEngine::Global().GetPerformanceScore());
    return 1;
}

int MemCheck(lua_State* state)
{
    // The optional integer is read and then discarded, but an argument that is not an integer
    // still raises a script error.
    luaL_optinteger(state, 1, 0);
    return 0;
}

int ReturnZero(lua_State*)
{
    return 0;
}

int Version(lua_State* state)
{
    HubOf(state)->Print(0, krEngine::Global().GetVersionText());
    return 0;
}

int PrintMLPStack(lua_State* state)
{
    const krEngine& engine = krEngine::Global();
    krConsoleHub* hub = HubOf(state);
    const krMLPStack& stack = engine.GetMLPStack();
    // The current MLP counts as the entry above the stack.
    krConsoleHub::Printf(hub, "MLPStack has %d entries", int32_t(stack.Size()) + 1);
    for (size_t i = 0; i < stack.Size(); ++i)
        PrintMLPLine(hub, i, stack.At(i), stack.IsGone(i));
    PrintMLPLine(hub, stack.Size(), engine.GetCurrentMLP(), engine.IsCurrentMLPGone());
    return 0;
}

int TexDump(lua_State* state)
{
    // The argument is checked before the video lookup, so a missing argument is an error even when
    // there is no video device.
    const int32_t dumpTextures = int32_t(luaL_checkinteger(state, 1));
    if (krVideo* video = krEngine::Global().GetVideo()) video->PrintResourceStats(dumpTextures);
    return 0;
}

int LanguageRefresh(lua_State*)
{
    krEngine::Global().GetLanguageTable().Read();
    return 0;
}

int StartFPSCounting(lua_State*)
{
    krEngine::Global().StartFPSCounting();
    return 0;
}

int StopFPSCounting(lua_State* state)
{
    // Whatever StopFPSCounting returns becomes the script's single result.
    lua_pushnumber(state, krEngine::Global().StopFPSCounting());
    return 1;
}

} // namespace krEngineCommand
