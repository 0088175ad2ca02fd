/*
 * Builds script value types on the Lua C API: registration fills the type's metatable in a
 * protected call and adds the constructor as a script global, and each block is checked by
 * comparing its metatable with the one kept under the type name. All integer arguments go through
 * one truncating conversion.
 */
#include "engine/app/scripttypes/krScriptType.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krTruncate.h"

#include <algorithm>

namespace
{

// Handed to the protected call as a light userdata pointing at the caller's stack, which stays
// alive until lua_cpcall returns.
struct TypeRegistration
{
    const char* typeName;
    std::span<const krScriptCommand> methods;
};

bool IsMetamethod(const char* name)
{
    return name[0] == '_' && name[1] == '_';
}

// The metatable holds the metamethods; its "__index" is a table of its own with
// every method (metamethods too, so scripts may call them), which scripts can
// reach but which leads back to no metatable.
int RegisterMetatable(lua_State* state)
{
    const auto* registration = static_cast<const TypeRegistration*>(lua_touserdata(state, 1));
    if (NewHostMetatable(state, registration->typeName))
    {
        lua_newtable(state);
        lua_setfield(state, -2, "__index");
    }
    const int metatable = lua_gettop(state);
    lua_getfield(state, metatable, "__index");
    const auto& methods = registration->methods;
    // Stack per pass: metatable, __index table, then the function. In menutemplate, getintname is
    // the same function as __tostring, so it is fetched from __index under "__tostring" rather
    // than pushed a second time.
    for (size_t i = 0; i < methods.size(); ++i)
    {
        // A function listed under several names is one script value.
        const auto first = std::find_if(methods.begin(), methods.begin() + i,
                                        [&](const krScriptCommand& earlier)
                                        { return earlier.function == methods[i].function; });
        if (first != methods.begin() + i)
            lua_getfield(state, -1, first->name);
        else
            PushNamedScriptFunction(state, methods[i].function, methods[i].name);
        // Metamethods are copied into the metatable too, where Lua looks for them; the pushed copy
        // keeps the function on the stack for __index.
        if (IsMetamethod(methods[i].name))
        {
            lua_pushvalue(state, -1);
            lua_setfield(state, metatable, methods[i].name);
        }
        lua_setfield(state, -2, methods[i].name);
    }
    return 0;
}

} // namespace

void RegisterScriptType(krLuaHost& host, const char* typeName, const char* constructorName,
                        std::span<const krScriptCommand> methods, lua_CFunction constructor)
{
    lua_State* state = host.GetState();
    if (!state) return;
    // Protected, so a full pool gives a console line instead of a panic.
    TypeRegistration registration{typeName, methods};
    // A failed metatable is reported, but the constructor is still registered.
    if (lua_cpcall(state, &RegisterMetatable, &registration) != 0) host.ReportError();
    const krScriptCommand constructorCommand[] = {{constructorName, constructor}};
    RegisterScriptCommands(host, constructorCommand);
}

void* NewScriptObject(lua_State* state, size_t size, const char* typeName)
{
    void* block = lua_newuserdata(state, size);
    luaL_getmetatable(state, typeName);
    lua_setmetatable(state, -2);
    return block;
}

void* CheckScriptObject(lua_State* state, int index, const char* typeName)
{
    void* block = lua_touserdata(state, index);
    // Metatable identity, not content, decides the type; a userdata without a metatable pushes
    // nothing and goes to the error.
    if (block && lua_getmetatable(state, index))
    {
        luaL_getmetatable(state, typeName);
        const bool same = lua_rawequal(state, -1, -2) != 0;
        lua_pop(state, 2);
        if (same) return block;
    }
    ScriptTypeError(state, index, typeName);
    return nullptr;
}

void* ToScriptObject(lua_State* state, int index)
{
    return lua_touserdata(state, index);
}

int32_t ScriptNumberToInt(lua_Number number)
{
    return TruncateToInt32(number);
}

namespace
{
// lua_isnumber also accepts strings that convert, so "3" passes as 3.
lua_Number CheckScriptNumber(lua_State* state, int index)
{
    if (!lua_isnumber(state, index)) ScriptTypeError(state, index, "number");
    return lua_tonumber(state, index);
}
} // namespace

float CheckScriptFloat(lua_State* state, int index)
{
    return float(CheckScriptNumber(state, index));
}

int32_t CheckScriptInt(lua_State* state, int index)
{
    return ScriptNumberToInt(CheckScriptNumber(state, index));
}

int32_t ReadScriptInt(lua_State* state, int index)
{
    // lua_tonumber gives 0 for anything that is not a number, so nil or a table reads as 0.
    return ScriptNumberToInt(lua_tonumber(state, index));
}
