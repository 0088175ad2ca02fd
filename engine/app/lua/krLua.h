#pragma once
// The Lua 5.1 C API, included the same way by the host and every script command.
//
// The library reports script errors by jumping over the C++ frames between the
// error and the protected call that catches it, without running destructors. In
// a function that scripts call, every luaL_check*, lua_push*, lua_call and other
// call that can raise an error therefore happens while no local with a
// destructor (krString, std::string, std::unique_ptr, ...) is alive: read the
// arguments first, do the C++ work in a helper whose locals end with it, push
// the results last (text that C++ code builds first goes into PushScriptBuffer).
#include <lua5.1/lua.hpp>

// luaL_newmetatable for the host's own types: a new metatable also gets
// "__metatable", so that getmetatable gives scripts the type's name instead of
// the table, and no script can take a finaliser or a method away from a type.
inline int NewHostMetatable(lua_State* state, const char* typeName)
{
    const int made = luaL_newmetatable(state, typeName);
    if (made)
    {
        lua_pushstring(state, typeName);
        lua_setfield(state, -2, "__metatable");
    }
    return made;
}
