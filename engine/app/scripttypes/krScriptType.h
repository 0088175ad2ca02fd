#pragma once
// Script value types: userdata blocks of a fixed size whose metatable is kept in
// the registry under the type's full name ("ruvex.vector"). Scripts reach the
// methods (metamethods included) through "__index" but never the metatable
// itself (NewHostMetatable), and the type's constructor is a script global.
//
// Blocks hold plain values and weak handles (krWeakHandle.h), never pointers to
// objects that may end while the script keeps the value.
#include "engine/app/lua/krLua.h"
#include "engine/app/lua/krLuaHostBuffer.h"
#include "engine/app/lua/krScriptCommand.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <type_traits>

class krLuaHost;
class krString;

// A type registered again keeps its metatable and gets the methods anew.
void RegisterScriptType(krLuaHost& host, const char* typeName, const char* constructorName,
                        std::span<const krScriptCommand> methods, lua_CFunction constructor);

// A new block of the type, left on the stack for the caller to return.
void* NewScriptObject(lua_State* state, size_t size, const char* typeName);
// The block at index; anything else raises "<type> expected, got <type>".
void* CheckScriptObject(lua_State* state, int index, const char* typeName);
// The block at index when it is of the type; null otherwise, without an error.
void* TestScriptObject(lua_State* state, int index, const char* typeName);
// Any userdata block at index, unchecked; null for other values.
void* ToScriptObject(lua_State* state, int index);

// Typed forms; a new block starts value-initialised.
template <class Block> Block* NewScriptBlock(lua_State* state, const char* typeName)
{
    // Nothing may be thrown through the script library's frames.
    static_assert(std::is_nothrow_default_constructible_v<Block>);
    return new (NewScriptObject(state, sizeof(Block), typeName)) Block();
}
template <class Block> Block* CheckScriptBlock(lua_State* state, int index, const char* typeName)
{
    return static_cast<Block*>(CheckScriptObject(state, index, typeName));
}

// A script number cut toward zero into an int32; beyond the range it saturates,
// and NaN gives 0.
int32_t ScriptNumberToInt(lua_Number number);
// Required number arguments, and "read" ones, where anything but a number reads as 0.
float CheckScriptFloat(lua_State* state, int index);
int32_t CheckScriptInt(lua_State* state, int index);
int32_t ReadScriptInt(lua_State* state, int index);

// Pushes the UTF-8 form of the text that make() gives, converted in a buffer
// that the state owns, so no C++ text is alive while the string is pushed (see
// krLua.h). make runs after the buffer is made, which may run the collector:
// it looks up by handle whatever it reads.
template <class Make> void PushScriptTextOf(lua_State* state, Make make)
{
    std::string& buffer = PushScriptBuffer(state);
    buffer = make().ToUtf8();
    lua_pushlstring(state, buffer.data(), buffer.size());
}
