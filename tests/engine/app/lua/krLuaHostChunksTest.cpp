/*
 * Checks that the Lua host refuses precompiled bytecode on every way in: files it runs, buffers
 * handed to it, and the loadstring, load, loadfile and dofile functions that scripts call. Those
 * same loaders must still compile source text. DumpedChunk makes the bytecode with string.dump
 * from inside the host itself.
 */
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

namespace
{

using Lines = std::vector<std::u16string>;

// A precompiled chunk that would set ran = true.
std::string DumpedChunk(krLuaHost& host)
{
    // One result, the dumped string, is kept on the stack. It is read together with its length so
    // that any embedded zero bytes are kept.
    host.RunUtf8(1, "return string.dump(function() ran = true end)");
    lua_State* state = host.GetState();
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string chunk(bytes, length);
    lua_pop(state, 1);
    return chunk;
}

TEST_F(LuaHostTest, PrecompiledChunksAreRefusedFromFilesAndLines)
{
    const std::string chunk = DumpedChunk(host);
    // Lua bytecode starts with the escape byte, so this confirms that the dump really is bytecode.
    ASSERT_EQ(chunk[0], '\x1B');
    files.Put(u"Compiled.lua", chunk);

    host.RunFileUtf8("Compiled.lua");
    host.RunBuffer(0, chunk.data(), chunk.size());
    EXPECT_EQ(GlobalText("ran"), "nil");
    const Lines lines = TakeLines();
    // Three lines come out, but only the two refusals are checked: one named by the file and one
    // named as "line".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"^6Compiled.lua: precompiled chunks are not accepted");
    EXPECT_EQ(lines[1], u"^6line: precompiled chunks are not accepted");
}

TEST_F(LuaHostTest, PrecompiledChunksAreRefusedByTheLoadersInsideScripts)
{
    files.Put(u"Compiled.lua", DumpedChunk(host));
    host.RunUtf8(0, R"(
        local chunk = string.dump(function() ran = true end)
        print(loadstring(chunk))
        local given = false
        print(load(function() if given then return nil end given = true return chunk end))
        print(loadfile('Compiled.lua'))
        dofile('Compiled.lua')
        print(loadfile('Missing.lua'))
        loadstring('ran = "text"')()
    )");
    // loadstring, load and loadfile each return nil and the message. dofile prints the refusal
    // itself and the script goes on, so the final loadstring still sets ran to "text".
    EXPECT_EQ(
        TakeLines(),
        (Lines{u"nil\tprecompiled chunks are not accepted", u"nil\tprecompiled chunks are not accepted",
               u"nil\tprecompiled chunks are not accepted",
               u"^6Compiled.lua: precompiled chunks are not accepted", u"nil\tcannot open Missing.lua"}));
    EXPECT_EQ(GlobalText("ran"), "text");
}

TEST_F(LuaHostTest, ScriptLoadersStillCompileText)
{
    files.Put(u"Text.lua", "return ... or 'file'");
    host.RunUtf8(0, R"(
        local parts, i = {'return ', '"pie', 'ces"'}, 0
        print(load(function() i = i + 1 return parts[i] end)())
        print(loadfile('Text.lua')('arg'), loadstring('return 7')())
        print(loadstring('x = = 1', 'named'))
    )");
    EXPECT_EQ(TakeLines(),
              (Lines{u"pieces", u"arg\t7", u"nil\t[string \"named\"]:1: unexpected symbol near '='"}));
}

} // namespace
