/*
 * Adapts the input device's host interface to the program. Script lines and calls go to the Lua
 * host with 0 as the first argument, input functions are registered on that same host, language
 * texts come from the menu text lookup, and video presence is asked of the engine.
 */
#include "engine/app/commands/krLuaInputHost.h"

#include "engine/app/commands/krInputCommands.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenuText.h"
#include "engine/runtime/krEngine.h"

void krLuaInputHost::RunScript(const krString& line)
{
    scripts_.RunString(0, line);
}

void krLuaInputHost::CallScript(const char* function, const krString& argument)
{
    // The argument is converted to UTF-8 for the Lua call.
    scripts_.CallGlobal(0, function, argument.ToUtf8());
}

void krLuaInputHost::RegisterScriptFunctions()
{
    RegisterInputCommands(scripts_);
}

krString krLuaInputHost::GetLanguageText(const krString& key)
{
    // The global-scope qualifier calls the free function; an unqualified call would resolve to
    // this member and recurse.
    return ::GetLanguageText(key);
}

bool krLuaInputHost::HasVideoDevice() const
{
    return engine_.GetVideo() != nullptr;
}
