/*
 * Script commands that add or remove a texture or shader search folder: each public command passes
 * the engine's matching factory to a shared helper, which hands the first argument, converted from
 * UTF-8, to that factory.
 */
#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/core/io/krResourceFactory.h"

namespace
{

int AddFolder(lua_State* state, ResourceFactory& factory)
{
    // luaL_checkstring raises a script error on a missing or non-string argument before any
    // krString is built.
    const char* folder = luaL_checkstring(state, 1);
    factory.AddFolder(krString::FromUtf8(folder));
    return 0;
}

int RemoveFolder(lua_State* state, ResourceFactory& factory)
{
    const char* folder = luaL_checkstring(state, 1);
    factory.RemoveFolder(krString::FromUtf8(folder));
    return 0;
}

} // namespace

namespace krEngineCommand
{

int AddTextureFolder(lua_State* state)
{
    return AddFolder(state, TextureFactory);
}

int RemoveTextureFolder(lua_State* state)
{
    return RemoveFolder(state, TextureFactory);
}

int AddShaderFolder(lua_State* state)
{
    return AddFolder(state, ShaderFactory);
}

int RemoveShaderFolder(lua_State* state)
{
    return RemoveFolder(state, ShaderFactory);
}

} // namespace krEngineCommand
