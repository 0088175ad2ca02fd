#include "engine/app/scripttypes/krScriptFileType.h"

#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/io/krFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krFileScript
{

// The streams belong to the block; Close and the collector delete them.
struct FileBlock
{
    krReadStream* reader;
    krWriteStream* writer;
};

FileBlock* CheckBlock(lua_State* state)
{
    return CheckScriptBlock<FileBlock>(state, 1, kScriptFileType);
}

// False when the file cannot be had, with nothing opened. Names that would be
// written outside the write folder cannot be written.
bool Open(FileBlock& block, const char* name, const char* mode)
{
    const krString fileName = krString::FromUtf8(name);
    if (StrEqualNoCase(mode, "Write"))
    {
        if (!FileCanWrite(fileName)) return false;
        block.writer = OpenFileWrite(fileName, -1).release();
        return true;
    }
    if (!FileExists(fileName)) return false;
    block.reader = OpenFileRead(fileName).release();
    return true;
}

int Construct(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const char* mode = luaL_checkstring(state, 2);
    // Made first, so that whatever is opened already belongs to the collector.
    FileBlock* block = NewScriptBlock<FileBlock>(state, kScriptFileType);
    if (!Open(*block, name, mode)) lua_pushnil(state);
    return 1;
}

// A write stream is flushed and closed by its deletion.
int Close(lua_State* state)
{
    FileBlock* block = CheckBlock(state);
    delete block->reader;
    delete block->writer;
    block->reader = nullptr;
    block->writer = nullptr;
    return 0;
}

// A closed file, or one opened the other way, is a script error.
krReadStream& CheckReader(lua_State* state)
{
    krReadStream* reader = CheckBlock(state)->reader;
    if (!reader) luaL_error(state, "%s is not open for reading", kScriptFileType);
    return *reader;
}

krWriteStream& CheckWriter(lua_State* state)
{
    krWriteStream* writer = CheckBlock(state)->writer;
    if (!writer) luaL_error(state, "%s is not open for writing", kScriptFileType);
    return *writer;
}

int ReadBoolean(lua_State* state)
{
    lua_pushboolean(state, CheckReader(state).ReadInt8() != 0);
    return 1;
}

int ReadInt(lua_State* state)
{
    lua_pushnumber(state, CheckReader(state).ReadInt32());
    return 1;
}

int ReadFloat(lua_State* state)
{
    lua_pushnumber(state, CheckReader(state).ReadFloat());
    return 1;
}

// A count below 0 or beyond what the file still holds reads as "" and consumes
// only the count, so a damaged file cannot ask for any amount of memory.
int ReadString(lua_State* state)
{
    krReadStream& reader = CheckReader(state);
    const int32_t count = reader.ReadInt32();
    if (count <= 0 || count > reader.GetSize() - reader.Tell())
    {
        lua_pushliteral(state, "");
        return 1;
    }
    char* bytes = static_cast<char*>(lua_newuserdata(state, size_t(count)));
    reader.Read(bytes, count);
    lua_pushlstring(state, bytes, size_t(count));
    return 1;
}

int WriteBoolean(lua_State* state)
{
    CheckWriter(state).WriteInt8(lua_toboolean(state, 2) ? 1 : 0);
    return 0;
}

int WriteInt(lua_State* state)
{
    krWriteStream& writer = CheckWriter(state);
    writer.WriteInt32(ReadScriptInt(state, 2));
    return 0;
}

int WriteFloat(lua_State* state)
{
    krWriteStream& writer = CheckWriter(state);
    writer.WriteFloat(float(lua_tonumber(state, 2)));
    return 0;
}

// The bytes up to the first NUL, after their count.
int WriteString(lua_State* state)
{
    krWriteStream& writer = CheckWriter(state);
    const char* text = luaL_checkstring(state, 2);
    const int32_t count = int32_t(std::min(std::strlen(text), size_t(INT32_MAX)));
    writer.WriteInt32(count);
    writer.Write(text, count);
    return 0;
}

constexpr krScriptCommand kMethods[] = {
    {"__gc", &Close},
    {"Close", &Close},
    {"ReadBoolean", &ReadBoolean},
    {"ReadInt", &ReadInt},
    {"ReadFloat", &ReadFloat},
    {"ReadString", &ReadString},
    {"WriteBoolean", &WriteBoolean},
    {"WriteInt", &WriteInt},
    {"WriteFloat", &WriteFloat},
    {"WriteString", &WriteString},
};

} // namespace krFileScript

void RegisterFileType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptFileType, "CreateFile", krFileScript::kMethods, &krFileScript::Construct);
}
