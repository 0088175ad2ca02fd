/*
 * Defines the host's own script globals: print to the console, the file runners, fixed platform
 * queries, the saved string and pool statistics. It registers them together with the chunk
 * loaders. Each function finds its host from the state it was called in.
 */
#include "engine/app/lua/krLuaHostGlobals.h"

#include "engine/app/console/krGUIBoxConsole.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krLuaHostBuffer.h"
#include "engine/app/lua/krLuaHostChunks.h"
#include "engine/app/lua/krLuaHostData.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/io/krFile.h"

namespace
{

krLuaHost& HostOf(lua_State* state)
{
    return *krLuaHost::FromState(state);
}

void PrintUtf8(krLuaHost& host, const char* text, size_t length)
{
    host.GetHub()->Print(0, krString::FromUtf8Bytes(text, length));
}

int Print(lua_State* state)
{
    const int count = lua_gettop(state);
    // tostring is fetched once into slot count + 1 and called for each argument, so a script's own
    // tostring is honoured.
    lua_getglobal(state, "tostring");
    luaL_Buffer line;
    luaL_buffinit(state, &line);
    for (int i = 1; i <= count; ++i)
    {
        if (i > 1) luaL_addchar(&line, '\t');
        lua_pushvalue(state, count + 1);
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        // A non-string result raises an error that names print.
        if (!lua_tostring(state, -1)) return luaL_error(state, "'tostring' must return a string to 'print'");
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    // The arguments, joined by tabs, become one console line.
    PrintUtf8(HostOf(state), text, length);
    return 0;
}

// Unlike the library's dofile, returns nothing, and an error in the file stays in it.
int DoFile(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    // The file's errors are reported by the host's runner and are never raised to the calling
    // script.
    HostOf(state).RunFileUtf8(name);
    return 0;
}

void RunMatchingFiles(krLuaHost& host, const char* pattern)
{
    krStringArray names;
    ListFiles(names, krString::FromUtf8(pattern), true, true);
    for (const krString& name : names)
        host.RunFile(name);
}

int DoFiles(lua_State* state)
{
    const char* pattern = luaL_checkstring(state, 1);
    RunMatchingFiles(HostOf(state), pattern);
    return 0;
}

void RunWithMessageBoxes(krLuaHost& host, const char* fileName)
{
    // The box console is added only while the file runs, and it is removed before it goes out of
    // scope.
    krGUIBoxConsole boxes;
    host.GetHub()->AddSink(&boxes);
    host.RunFileUtf8(fileName);
    host.GetHub()->RemoveSink(&boxes);
}

// Every console line printed while the file runs is also shown in a message box.
int DebugFile(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    RunWithMessageBoxes(HostOf(state), name);
    return 0;
}

// Answers a fixed value: win32 is true, and wii and xbox are false.
template <bool answer> int PlatformQuery(lua_State* state)
{
    lua_pushboolean(state, answer);
    return 1;
}

int SaveString(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    SaveLuaData({text, length});
    return 0;
}

int LoadString(lua_State* state)
{
    // The buffer stays on the stack below the result and is collected after the call.
    std::string& bytes = PushScriptBuffer(state);
    LoadLuaData(bytes);
    lua_pushlstring(state, bytes.data(), bytes.size());
    return 1;
}

int MemStats(lua_State* state)
{
    const krLuaHost& host = HostOf(state);
    // Both figures come from the pool, or are 0 when there is none.
    krConsoleHub::Printf(host.GetHub(), "lua used size: %d", host.GetPoolUsedSize());
    krConsoleHub::Printf(host.GetHub(), "lua  max size: %d", host.GetPoolMaxSize());
    return 0;
}

constexpr krScriptCommand kHostGlobals[] = {
    {"print", &Print},
    {"dofile", &DoFile},
    {"dofiles", &DoFiles},
    {"DebugFile", &DebugFile},
    {"win32", &PlatformQuery<true>},
    {"wii", &PlatformQuery<false>},
    {"xbox", &PlatformQuery<false>},
    {"save_string", &SaveString},
    {"load_string", &LoadString},
    {"mem_stats", &MemStats},
};

} // namespace

void RegisterHostGlobals(krLuaHost& host)
{
    // The host's globals come first, then the loaders, each list through its own protected
    // registration.
    RegisterScriptCommands(host, kHostGlobals);
    RegisterScriptCommands(host, GetChunkLoaders());
}
