#include "engine/net/krSteamIdValue.h"

#include <cstring>
#include <lua5.1/lua.hpp>

void PushSteamId(lua_State* state, uint64_t id)
{
    void* block = lua_newuserdata(state, sizeof(uint64_t));
    std::memcpy(block, &id, sizeof(id));
    luaL_newmetatable(state, kSteamIdTypeName);
    lua_setmetatable(state, -2);
}

std::optional<uint64_t> ToSteamId(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(uint64_t)) return {};
    if (!lua_getmetatable(state, index)) return {};
    luaL_getmetatable(state, kSteamIdTypeName);
    const bool isSteamId = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    if (!isSteamId) return {};
    uint64_t id = 0;
    std::memcpy(&id, lua_touserdata(state, index), sizeof(id));
    return id;
}
