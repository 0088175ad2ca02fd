/*
 * Console commands of the engine: entering and enabling the in-game console, and attaching extra
 * log consoles that also write their output to a file. rtfconsole and txtconsole share
 * AttachLogConsole. It opens the file for writing and reports on the console hub when it cannot;
 * otherwise it hands the stream to a new console that the host keeps.
 */
#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/console/krFileConsole.h"
#include "engine/app/console/krRTFConsole.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krFile.h"

#include <memory>

namespace
{

// A log that cannot be created is said so at once rather than kept silently empty.
template <class Console> void AttachLogConsole(lua_State* state, const char* command, const char* utf8Name)
{
    krLuaHost* host = krLuaHost::FromState(state);
    krConsoleHub* hub = host->GetHub();
    const krString name = krString::FromUtf8(utf8Name);
    std::unique_ptr<krWriteStream> stream = OpenFileWrite(name, -1);
    if (!stream->IsOpen())
    {
        krConsoleHub::Printf(hub, "^1%S: %ls could not be created", command, name);
        return;
    }
    host->AttachConsole(std::make_unique<Console>(std::move(stream)));
}

} // namespace

namespace krEngineCommand
{

int ActivateConsole(lua_State*)
{
    // There may be no GUI console; the command then does nothing.
    if (krEngineConsole* console = krEngine::Global().GetGUIConsole()) console->Enter();
    return 0;
}

int EnableConsole(lua_State* state)
{
    const char* text = luaL_checkstring(state, 1);
    // The text is converted to an integer, so console("1") enables the console and console("0")
    // disables it.
    krEngine::Global().SetConsoleEnabled(krString::FromUtf8(text).ToInt() != 0);
    return 0;
}

int RTFConsole(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    AttachLogConsole<krRTFConsole>(state, "rtfconsole", name);
    return 0;
}

int TextConsole(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    AttachLogConsole<krFileConsole>(state, "txtconsole", name);
    return 0;
}

} // namespace krEngineCommand
