/*
 * Hands out the program's script host only while it reports ready.
 */
#include "engine/menuscript/krMenuScriptHost.h"

#include "engine/app/lua/krLuaHost.h"

krLuaHost* GetMenuScriptHost()
{
    return scriptHost != nullptr && scriptHost->IsReady() ? scriptHost : nullptr;
}
