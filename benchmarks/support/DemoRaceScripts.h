#pragma once
// The demo's HUD and race scripts as the race benchmarks run them: the race's
// end keeps the standings and sets "demoRaceOver" where the program would push
// its end menu and exit; the screenshots of a debug run are left out. Without
// the program's menus the main menu it shows over the race after the leader's
// first lap is not made; the race HUD is made only where a benchmark registers
// "createhud" itself, and texts stay their language keys. A call the
// benchmark lacks would break off the script's handler (the standings at the
// end, and with them "demoRaceOver"). What settings holds runs after the
// scripts.
#include "engine/app/lua/krLuaHost.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bench
{

inline std::string DemoScriptFile(const char* path)
{
    std::ifstream file(krSourcePath(path));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// withMenus: the caller has the program's menus, so the main menu's sequence runs.
inline std::string DemoRaceScripts(const std::string& settings = {}, bool withMenus = false)
{
    return "getvar = getvar or function() return nil end\n"
           "gamescreenshot = gamescreenshot or function() end\n"
           "scriptload = scriptload or function() end\n"
           "createhud = createhud or function() end\n"
           "translate = translate or function(key) return key end\n" +
           DemoScriptFile("demo/data/Scripts/DemoHud.lua") + "\n" +
           DemoScriptFile("demo/data/Scripts/DemoRace.lua") + "\n" + settings +
           "\nfunction PrepareScript() end function MenuKeyDown(key, pressed, down) end"
           " function MenuInput(dt) end function OnUpdate(dt) end" +
           std::string(withMenus ? "" : " function DemoShowMainMenu() end") +
           " function DemoRaceOver() DemoStandings() demoRaceOver = true end";
}

inline bool DemoRaceOver(krLuaHost& host)
{
    lua_State* state = host.GetState();
    lua_getglobal(state, "demoRaceOver");
    const bool over = lua_toboolean(state, -1);
    lua_pop(state, 1);
    return over;
}

// Why a race did not end: the first script error on the console (a handler
// broken off), or "" when there was none.
inline std::string FirstScriptError(const ConsoleCapture& console)
{
    for (const std::u16string& line : console.Lines())
        if (line.rfind(u"^6", 0) == 0) return "; script error: " + krString(line.substr(2).c_str()).ToUtf8();
    return {};
}

} // namespace bench
