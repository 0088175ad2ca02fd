#include "game/carattach/krLuaGarageScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "game/carattach/krLuaGarage.h"
#include "game/base/krScriptGame.h"

#include <new>

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krGarageScript
{

// The garage belongs to the value; the collector (or a script's own __gc) ends it.
struct GarageBlock
{
    krLuaGarage* garage;
};

// Its address keys the host's table of its garage values, which holds them
// weakly: a value the scripts drop is collected as before.
constexpr char kLiveGaragesKey = 0;

// Pushes the table; nil when no garage has been made.
void PushLiveGarages(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kLiveGaragesKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
}

// Enters the value on the top of the stack into the table, made the first time.
void NoteLiveGarage(lua_State* state)
{
    PushLiveGarages(state);
    if (!lua_istable(state, -1))
    {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_newtable(state);
        lua_pushliteral(state, "k");
        lua_setfield(state, -2, "__mode");
        lua_setmetatable(state, -2);
        lua_pushlightuserdata(state, const_cast<char*>(&kLiveGaragesKey));
        lua_pushvalue(state, -2);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(state, -2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

GarageBlock* CheckBlock(lua_State* state)
{
    return CheckScriptBlock<GarageBlock>(state, 1, kGarageScriptType);
}

// A value whose garage a script has collected itself is a script error.
krLuaGarage& CheckGarage(lua_State* state, GarageBlock* block)
{
    if (!block->garage) luaL_error(state, "%s has been collected", kGarageScriptType);
    return *block->garage;
}

krString Text(const char* utf8, size_t length)
{
    return krString::FromUtf8Bytes(utf8, length);
}

// The C++ work of each function, after every argument has been read: nothing
// here raises a script error.
krLuaGarage* MakeGarage(krRunningGame& game, const char* name, size_t length)
{
    auto* garage = new (std::nothrow) krLuaGarage(game);
    if (garage) garage->LinkTargets(Text(name, length));
    return garage;
}
void LoadCarOf(krLuaGarage& garage, const char* name, size_t length, int32_t skin)
{
    garage.LoadCar(Text(name, length), skin);
}
template <void (krLuaGarage::*Load)(const krString&)>
void LoadNamedOf(krLuaGarage& garage, const char* name, size_t length)
{
    (garage.*Load)(Text(name, length));
}

int Construct(lua_State* state)
{
    size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    GarageBlock* block = NewScriptBlock<GarageBlock>(state, kGarageScriptType);
    block->garage = MakeGarage(ScriptGame(state), name, length);
    if (!block->garage) luaL_error(state, "not enough memory for a %s", kGarageScriptType);
    NoteLiveGarage(state);
    return 1;
}

int Collect(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    delete block->garage;
    block->garage = nullptr;
    return 0;
}

int LoadCar(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* name = luaL_checklstring(state, 2, &length);
    const int32_t skin = ScriptNumberToInt(luaL_checknumber(state, 3));
    LoadCarOf(CheckGarage(state, block), name, length, skin);
    return 0;
}

// LoadCharacter (folder) and LoadAnimation (path without extension).
template <void (krLuaGarage::*Load)(const krString&)> int LoadNamed(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* name = luaL_checklstring(state, 2, &length);
    LoadNamedOf<Load>(CheckGarage(state, block), name, length);
    return 0;
}

template <void (krLuaGarage::*Unload)()> int UnloadPart(lua_State* state)
{
    (CheckGarage(state, CheckBlock(state)).*Unload)();
    return 0;
}

template <bool On> int SetCameraControl(lua_State* state)
{
    CheckGarage(state, CheckBlock(state)).cameraControl = On;
    return 0;
}

constexpr krScriptCommand kMethods[] = {
    {"LoadCar", &LoadCar},
    {"UnloadCar", &UnloadPart<&krLuaGarage::UnloadCar>},
    {"LoadCharacter", &LoadNamed<&krLuaGarage::LoadCharacter>},
    {"UnloadCharacter", &UnloadPart<&krLuaGarage::UnloadCharacter>},
    {"LoadAnimation", &LoadNamed<&krLuaGarage::LoadAnimation>},
    {"UnloadAnimation", &UnloadPart<&krLuaGarage::UnloadAnimation>},
    {"VeskCamera", &SetCameraControl<true>},
    {"NoVeskCamera", &SetCameraControl<false>},
    {"__gc", &Collect},
};

} // namespace krGarageScript

void RegisterGarageScriptType(lua_State* state, krRunningGame& game)
{
    krLuaHost* host = state ? krLuaHost::FromState(state) : nullptr;
    if (!host) return;
    BindScriptGame(state, &game);
    RegisterScriptType(*host, kGarageScriptType, "Garage", krGarageScript::kMethods,
                       &krGarageScript::Construct);
}

krLuaGarage* ToLuaGarage(lua_State* state, int index)
{
    auto* block = static_cast<krGarageScript::GarageBlock*>(TestScriptObject(state, index, kGarageScriptType));
    return block ? block->garage : nullptr;
}

void ReleaseGarageModels(lua_State* state)
{
    if (!state) return;
    krGarageScript::PushLiveGarages(state);
    if (lua_istable(state, -1))
    {
        lua_pushnil(state);
        while (lua_next(state, -2) != 0)
        {
            lua_pop(state, 1);
            if (krLuaGarage* garage = ToLuaGarage(state, -1)) garage->ReleaseModels();
        }
    }
    lua_pop(state, 1);
}
