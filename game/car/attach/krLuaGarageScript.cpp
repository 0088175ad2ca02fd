/*
 * Exposes a garage to Lua as a script type. Construct allocates a krLuaGarage from a name and
 * boxes its pointer in a userdata block. Each method checks the block, reads every argument, and
 * only then calls the garage through a small helper, so a luaL error, which does not return, never
 * interrupts C++ work half done. __gc deletes the garage and nulls the pointer, after which
 * CheckGarage turns any further call into a script error.
 */
#include "game/car/attach/krLuaGarageScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "game/car/attach/krLuaGarage.h"

#include <new>

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krGarageScript
{

// The garage belongs to the value; the collector (or a script's own __gc) ends it.
struct GarageBlock
{
    // Null once the value has been collected.
    krLuaGarage* garage;
};

GarageBlock* CheckBlock(lua_State* state)
{
    // Argument 1 is the method's self and must be of the garage script type.
    return CheckScriptBlock<GarageBlock>(state, 1, kGarageScriptType);
}

// A value whose garage a script has collected itself is a script error.
krLuaGarage& CheckGarage(lua_State* state, GarageBlock* block)
{
    // luaL_error does not return, so the dereference is reached only with a live garage.
    if (!block->garage) luaL_error(state, "%s has been collected", kGarageScriptType);
    return *block->garage;
}

krString Text(const char* utf8, size_t length)
{
    // Lua strings carry a length and may hold zero bytes; passing the length keeps the whole
    // string.
    return krString::FromUtf8Bytes(utf8, length);
}

// The C++ work of each function, after every argument has been read: nothing
// here raises a script error.
krLuaGarage* MakeGarage(const char* name, size_t length)
{
    // nothrow turns a failed allocation into null, which Construct reports as a script error
    // instead of letting a C++ exception pass through Lua.
    auto* garage = new (std::nothrow) krLuaGarage();
    if (garage) garage->LinkTargets(Text(name, length));
    return garage;
}
void LoadCarOf(krLuaGarage& garage, const char* name, size_t length, int32_t skin)
{
    garage.LoadCar(Text(name, length), skin);
}
void LoadCharacterOf(krLuaGarage& garage, const char* folder, size_t length)
{
    garage.LoadCharacter(Text(folder, length));
}
void LoadAnimationOf(krLuaGarage& garage, const char* path, size_t length)
{
    garage.LoadAnimation(Text(path, length));
}

int Construct(lua_State* state)
{
    size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    // The new block is left on the stack as the one result.
    GarageBlock* block = NewScriptBlock<GarageBlock>(state, kGarageScriptType);
    block->garage = MakeGarage(name, length);
    if (!block->garage) luaL_error(state, "not enough memory for a %s", kGarageScriptType);
    return 1;
}

int Collect(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    // Deleting null does nothing, so a script's own __gc followed by the collector's is harmless.
    delete block->garage;
    block->garage = nullptr;
    return 0;
}

int LoadCar(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* name = luaL_checklstring(state, 2, &length);
    // The skin is given as a Lua number and converted to an integer.
    const int32_t skin = ScriptNumberToInt(luaL_checknumber(state, 3));
    LoadCarOf(CheckGarage(state, block), name, length, skin);
    return 0;
}

int LoadCharacter(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* folder = luaL_checklstring(state, 2, &length);
    LoadCharacterOf(CheckGarage(state, block), folder, length);
    return 0;
}

int LoadAnimation(lua_State* state)
{
    GarageBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* path = luaL_checklstring(state, 2, &length);
    LoadAnimationOf(CheckGarage(state, block), path, length);
    return 0;
}

// One instantiation per unload member, chosen by member pointer.
template <void (krLuaGarage::*Unload)()> int UnloadPart(lua_State* state)
{
    (CheckGarage(state, CheckBlock(state)).*Unload)();
    return 0;
}

// One instantiation each for turning camera control on and off.
template <bool On> int SetCameraControl(lua_State* state)
{
    CheckGarage(state, CheckBlock(state)).cameraControl = On;
    return 0;
}

// Method names as scripts call them; __gc is listed here so collection runs Collect.
constexpr krScriptCommand kMethods[] = {
    {"LoadCar", &LoadCar},
    {"UnloadCar", &UnloadPart<&krLuaGarage::UnloadCar>},
    {"LoadCharacter", &LoadCharacter},
    {"UnloadCharacter", &UnloadPart<&krLuaGarage::UnloadCharacter>},
    {"LoadAnimation", &LoadAnimation},
    {"UnloadAnimation", &UnloadPart<&krLuaGarage::UnloadAnimation>},
    {"VeskCamera", &SetCameraControl<true>},
    {"NoVeskCamera", &SetCameraControl<false>},
    {"__gc", &Collect},
};

} // namespace krGarageScript

void RegisterGarageScriptType(lua_State* state)
{
    // Nothing is registered for a null state or a state without a host.
    krLuaHost* host = state ? krLuaHost::FromState(state) : nullptr;
    if (host)
        RegisterScriptType(*host, kGarageScriptType, "Garage", krGarageScript::kMethods,
                           &krGarageScript::Construct);
}
