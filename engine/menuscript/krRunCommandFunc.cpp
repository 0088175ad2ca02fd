/*
 * Runs an item's Command line on the menu script host, restoring the Lua stack top afterwards so
 * whatever the line leaves is dropped.
 */
#include "engine/menuscript/krRunCommandFunc.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/menuscript/krMenuScriptHost.h"

void krRunCommandFunc::RunCommand(const krMenuCallData& record)
{
    krLuaHost* host = GetMenuScriptHost();
    if (host == nullptr) return;
    lua_State* state = host->GetState();
    const int top = lua_gettop(state);
    host->RunString(0, record.properties.Get(u"Command").GetValue());
    lua_settop(state, top);
}
