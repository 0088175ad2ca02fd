/*
 * Supplies the script-side loadstring, load and loadfile, which refuse precompiled chunks, along
 * with the file reading and chunk check that the host also uses. The loaders compile through
 * LoadScriptChunk or lua_load. LoadResults turns each status into the library's usual results: the
 * function, or nil and a message.
 */
#include "engine/app/lua/krLuaHostChunks.h"

#include "engine/app/lua/krLuaHostBuffer.h"
#include "engine/core/io/krFile.h"

#include <memory>

namespace
{

// Script-side results of a load: the function, or nil and the message.
int LoadResults(lua_State* state, int status)
{
    if (status == 0) return 1;
    lua_pushnil(state);
    // Moves nil under the message: the stack [message] becomes [nil, message].
    lua_insert(state, -2);
    return 2;
}

int LoadStringGuarded(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    // With no name given, the source text itself names the chunk.
    const char* chunkName = luaL_optstring(state, 2, text);
    return LoadResults(state, LoadScriptChunk(state, {text, length}, chunkName));
}

// Stack of load: 1 the reader function, 2 the chunk name, 3 the piece being parsed.
const char* ReadPiece(lua_State* state, void* firstPiece, size_t* size)
{
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1))
    {
        lua_pop(state, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1)) luaL_error(state, "reader function must return a string");
    // Each piece replaces the previous one at index 3, which keeps it alive while the parser reads
    // it.
    lua_replace(state, 3);
    const char* piece = lua_tolstring(state, 3, size);
    bool& first = *static_cast<bool*>(firstPiece);
    // Only the first non-empty piece is checked, since the signature can only start the chunk.
    if (first && *size > 0)
    {
        first = false;
        if (IsPrecompiledChunk({piece, *size}))
        {
            lua_pushstring(state, kPrecompiledRefusal);
            lua_error(state);
        }
    }
    return piece;
}

int LoadGuarded(lua_State* state)
{
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    // Reserves index 3 for the current piece, as ReadPiece expects.
    lua_settop(state, 3);
    bool firstPiece = true;
    return LoadResults(state, lua_load(state, &ReadPiece, &firstPiece, chunkName));
}

int LoadFileGuarded(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    // The file's bytes live in a buffer on the Lua stack, so a memory error while loading leaves
    // them to the collector.
    std::string& bytes = PushScriptBuffer(state);
    if (!ReadScriptFile(krString::FromUtf8(name), bytes))
    {
        lua_pushnil(state);
        lua_pushfstring(state, "cannot open %s", name);
        return 2;
    }
    return LoadResults(state, LoadScriptChunk(state, bytes, name));
}

constexpr krScriptCommand kChunkLoaders[] = {
    {"loadstring", &LoadStringGuarded},
    {"load", &LoadGuarded},
    {"loadfile", &LoadFileGuarded},
};

} // namespace

bool IsPrecompiledChunk(std::string_view bytes)
{
    // Only the signature's first byte is compared, so any text that begins with that byte is
    // refused as well.
    return !bytes.empty() && bytes.front() == LUA_SIGNATURE[0];
}

int LoadScriptChunk(lua_State* state, std::string_view bytes, const char* chunkName)
{
    if (IsPrecompiledChunk(bytes))
    {
        lua_pushstring(state, kPrecompiledRefusal);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, bytes.data(), bytes.size(), chunkName);
}

bool ReadScriptFile(const krString& name, std::string& bytes)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(name);
    const int32_t size = stream->GetSize();
    // A negative size is treated as a file no mount has.
    if (size < 0) return false;
    bytes.resize(size_t(size));
    // Shrinks the buffer to the bytes actually read, if fewer.
    bytes.resize(size_t(stream->Read(bytes.data(), size)));
    return true;
}

std::span<const krScriptCommand> GetChunkLoaders()
{
    return kChunkLoaders;
}
