/*
 * Registers and converts the script type that wraps a Steam id: a full userdata holding the id's
 * eight bytes, marked by one shared metatable. PushSteamId and ToSteamId carry ids across, and the
 * metatable's methods supply equality and text.
 */
#include "engine/net/krSteamIdValue.h"

#include <cstring>
#include <lua5.1/lua.hpp>

namespace
{
// The id lives inside the userdata itself, so collection has nothing to release.
int SteamIdNoOp(lua_State*)
{
    return 0;
}

int SteamIdEquals(lua_State* state)
{
    const std::optional<uint64_t> left = ToSteamId(state, 1);
    const std::optional<uint64_t> right = ToSteamId(state, 2);
    // luaL_typerror raises a Lua error and does not return, so neither dereference below runs
    // without a value.
    if (!left) luaL_typerror(state, 1, kSteamIdTypeName);
    if (!right) luaL_typerror(state, 2, kSteamIdTypeName);
    lua_pushboolean(state, *left == *right);
    return 1;
}

// A Steam id cannot be turned into text by scripts.
int SteamIdText(lua_State* state)
{
    lua_pushliteral(state, "");
    return 1;
}

int NewSteamId(lua_State* state)
{
    PushSteamId(state, 0);
    return 1;
}

// Leaves the type's metatable on the stack, filling it when it is new.
void PushSteamIdMetatable(lua_State* state)
{
    // An existing table is left on the stack untouched, so the methods are set once per state.
    if (!luaL_newmetatable(state, kSteamIdTypeName)) return;
    lua_pushvalue(state, -1);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &SteamIdNoOp);
    lua_setfield(state, -2, "__gc");
    lua_pushcfunction(state, &SteamIdEquals);
    lua_setfield(state, -2, "__eq");
    lua_pushcfunction(state, &SteamIdText);
    lua_setfield(state, -2, "__tostring");
}
} // namespace

void RegisterSteamIdType(lua_State* state)
{
    PushSteamIdMetatable(state);
    lua_pop(state, 1);
    lua_register(state, "steamid", &NewSteamId);
}

void PushSteamId(lua_State* state, uint64_t id)
{
    void* block = lua_newuserdata(state, sizeof(uint64_t));
    std::memcpy(block, &id, sizeof(id));
    PushSteamIdMetatable(state);
    lua_setmetatable(state, -2);
}

std::optional<uint64_t> ToSteamId(lua_State* state, int index)
{
    // The size check turns away other userdata before any metatable is compared.
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(uint64_t)) return {};
    if (!lua_getmetatable(state, index)) return {};
    luaL_getmetatable(state, kSteamIdTypeName);
    // The metatable's identity, not its contents, decides the type.
    const bool isSteamId = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    if (!isSteamId) return {};
    uint64_t id = 0;
    std::memcpy(&id, lua_touserdata(state, index), sizeof(id));
    return id;
}
