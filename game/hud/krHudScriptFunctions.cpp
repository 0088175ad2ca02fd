/*
 * Two script functions that act on the HUD that ScriptHud picks: the script game's current HUD
 * when it is a krGameHUD, otherwise krGameHUD::Current. When there is neither, hudrefresh clears
 * the menu cache instead and printhudstack does nothing.
 */
#include "game/hud/krHudScriptFunctions.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenuFile.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/hud/krGameHUD.h"

namespace
{
// The script game's HUD, else the newest.
krGameHUD* ScriptHud(lua_State* state)
{
    // A current HUD of any other type falls through to krGameHUD::Current.
    if (auto* hud = dynamic_cast<krGameHUD*>(CurrentHUD(ScriptGame(state)))) return hud;
    return krGameHUD::Current;
}

int HudRefresh(lua_State* state)
{
    if (krGameHUD* hud = ScriptHud(state))
        hud->Refresh();
    else
        ClearMenuCache();
    return 0;
}

int PrintHudStack(lua_State* state)
{
    if (const krGameHUD* hud = ScriptHud(state)) hud->PrintStack();
    return 0;
}
} // namespace

void RegisterHudScriptFunctions(krLuaHost& host)
{
    host.Register(&HudRefresh, "hudrefresh");
    host.Register(&PrintHudStack, "printhudstack");
}
