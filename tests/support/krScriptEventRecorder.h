#pragma once
// Records the script events a car calls on a Lua host: each recorded event
// function appends "name n1 n2 ..." to a list that the test reads and empties.
#include "engine/app/lua/krLuaHost.h"

#include <initializer_list>
#include <lua5.1/lua.hpp>
#include <string>

class ScriptEventRecorder
{
public:
    explicit ScriptEventRecorder(krLuaHost& host) : host_(host) {}

    // Runs the text; its first result as a string, empty without one.
    std::string Script(const std::string& text)
    {
        lua_State* state = host_.GetState();
        const int top = lua_gettop(state);
        host_.RunUtf8(1, text.c_str());
        const char* value = lua_gettop(state) > top ? lua_tostring(state, -1) : nullptr;
        std::string result = value ? value : "";
        lua_settop(state, top);
        return result;
    }
    // The events from now on.
    void RecordEvents(std::initializer_list<const char*> names)
    {
        Script("events = {}");
        for (const char* name : names)
            Script(std::string("function ") + name + "(car, ...) local line = {'" + name +
                   "'} for _, n in ipairs({...}) do line[#line + 1] = string.format('%g', n) end "
                   "table.insert(events, table.concat(line, ' ')) end");
    }
    // The events recorded since the last call, joined by ';'.
    std::string Events() { return Script("local told = table.concat(events, ';') events = {} return told"); }

private:
    krLuaHost& host_;
};
