#pragma once
// The engine's menu functions made and their script functions registered with
// a script host of their own, which the program's host points to while the
// rig lives; Run and Text run lines on it. Console lines are kept from level 2
// on, so that the language table's "Requested key" is heard too.
#include "engine/app/lua/krLuaHost.h"
#include "engine/menuscript/krMenuFunctions.h"
#include "tests/support/krConsoleTestSink.h"

#include <string>

class MenuScriptRig
{
public:
    MenuScriptRig() : previous_(scriptHost)
    {
        scriptHost = &host;
        RegisterMenuFunctions(host);
        host.RunUtf8(0, "log = {} function Note(...) log[#log + 1] = table.concat({...}, ' ') end");
    }
    ~MenuScriptRig() { scriptHost = previous_; }
    MenuScriptRig(const MenuScriptRig&) = delete;
    MenuScriptRig& operator=(const MenuScriptRig&) = delete;

    void Run(const char* line) { host.RunUtf8(0, line); }
    // What the expression gives as text ("nil" and so on for other values).
    std::string Text(const std::string& expression)
    {
        lua_State* state = host.GetState();
        const int top = lua_gettop(state);
        host.RunUtf8(1, ("return tostring(" + expression + ")").c_str());
        std::string text =
            lua_gettop(state) > top && lua_isstring(state, -1) ? lua_tostring(state, -1) : "<error>";
        lua_settop(state, top);
        return text;
    }
    // The lines Note was called with since the last Log, joined by '|'.
    std::string Log()
    {
        std::string joined = Text("table.concat(log, '|')");
        Run("log = {}");
        return joined;
    }
    int StackHeight() { return lua_gettop(host.GetState()); }

    ConsoleCapture console{2};
    krLuaHost host{size_t(8) << 20};

private:
    krLuaHost* previous_;
};
