/*
 * Gathers the game's menu script functions into tables and registers them on a script host after
 * the engine's own. These are fourteen global commands and a wii_input table whose functions
 * answer connection and cursor queries, with the rest mapped to ReturnZero.
 */
#include "game/menus/krMenuScriptFunctions.h"

#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menuscript/krMenuFunctions.h"
#include "game/menus/krInputScript.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/menus/krMenuStackScript.h"
#include "game/menus/krOptionScript.h"

namespace
{

constexpr krScriptCommand kMenuScriptFunctions[] = {
    {"menurefresh", &MenuRefreshScript},
    {"printmenustack", &PrintMenuStackScript},
    {"popup", &PopupScript},
    {"loadoptions", &LoadOptionsScript},
    {"loadtheheavyfunctions", &LoadTheHeavyFunctionsScript},
    {"loadracinghudfunctions", &LoadRacingHudFunctionsScript},
    {"playsound", &PlaySoundScript},
    {"getvideomodes", &GetVideoModesScript},
    {"getkeycodestring", &GetKeyCodeStringScript},
    {"getkeycode", &GetKeyCodeScript},
    {"getkeyname", &GetKeyNameScript},
    {"check_input", &CheckInputScript},
    {"update_joysticks_data", &UpdateJoysticksDataScript},
    {"isxboxcontroller_connected", &IsXboxControllerConnectedScript},
};

// Three names share one function, and the two setters map to krEngineCommand::ReturnZero. The null
// pair ends the table, as Lua's luaL_Reg lists require.
constexpr luaL_Reg kMotionRemoteFunctions[] = {
    {"all_connected", &MotionRemoteConnectedScript},
    {"connected", &MotionRemoteConnectedScript},
    {"set_required", &krEngineCommand::ReturnZero},
    {"check_nunchuk", &MotionRemoteConnectedScript},
    {"set_disconnect_check", &krEngineCommand::ReturnZero},
    {"is_cursor_outside_screen", &CursorOutsideScreenScript},
    {nullptr, nullptr},
};

// Made once; menu files of every menu share them to the end of the program.
void MakeFlowPrototypes()
{
    // A repeated registration on another host shares the first prototypes instead of registering
    // the three functions again.
    static bool made = false;
    if (made) return;
    made = true;
    RegisterMenuFunc(new krContinueFunc);
    RegisterMenuFunc(new krExitFunc);
    RegisterMenuFunc(new krShowMenu);
}

} // namespace

void RegisterMenuScriptFunctions(krLuaHost& host)
{
    // The engine's menu functions and their script functions first.
    RegisterMenuFunctions(host);
    MakeFlowPrototypes();
    RegisterScriptCommands(host, kMenuScriptFunctions);
    // wii_input becomes a script table rather than a set of globals, so scripts call
    // wii_input.connected and the like.
    host.RegisterLibrary("wii_input", kMotionRemoteFunctions);
}
