#include "engine/app/lua/krLuaHostBuffer.h"

#include <new>

namespace
{

constexpr char kBufferType[] = "ruvex.buffer";

int DestroyBuffer(lua_State* state)
{
    static_cast<std::string*>(lua_touserdata(state, 1))->~basic_string();
    return 0;
}

} // namespace

void OpenScriptBuffers(lua_State* state)
{
    NewHostMetatable(state, kBufferType);
    lua_pushcfunction(state, &DestroyBuffer);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);
}

std::string& PushScriptBuffer(lua_State* state)
{
    // An empty string owns no memory, so an error before the finaliser is set loses nothing.
    auto* buffer = new (lua_newuserdata(state, sizeof(std::string))) std::string();
    luaL_getmetatable(state, kBufferType);
    lua_setmetatable(state, -2);
    return *buffer;
}
