#include "tests/engine/app/lua/krLuaHostTestFixture.h"

namespace
{

using Lines = std::vector<std::u16string>;

TEST_F(LuaHostTest, RunsFilesFromTheMountedFileSystems)
{
    files.Put(u"Scripts\\Start.lua", "started = 'yes'\nprint('from file')");
    host.RunFile(krString(u"Scripts\\Start.lua"));
    host.RunFileUtf8("Missing.lua");
    EXPECT_EQ(GlobalText("started"), "yes");
    EXPECT_EQ(TakeLines(), (Lines{u"from file", u"Missing.lua not found"}));
}

TEST_F(LuaHostTest, AFileWithAnErrorPrintsOnlyTheScriptMessage)
{
    files.Put(u"Broken.lua", "x = 1\nerror('in file')");
    files.Put(u"Syntax.lua", "x = = 1");
    host.RunFile(krString(u"Broken.lua"));
    host.RunFileUtf8("Syntax.lua");
    EXPECT_EQ(TakeLines(), (Lines{u"^6[string \"Broken.lua\"]:2: in file",
                                  u"^6[string \"Syntax.lua\"]:1: unexpected symbol near '='"}));
    EXPECT_EQ(lua_gettop(host.GetState()), 0);
}

TEST_F(LuaHostTest, DofileReturnsNothingAndKeepsErrorsInsideTheFile)
{
    files.Put(u"Returns.lua", "return 1, 2");
    files.Put(u"Fails.lua", "error('inner')");
    host.RunUtf8(0, "print(select('#', dofile('Returns.lua'))) dofile('Fails.lua') print('went on')");
    EXPECT_EQ(TakeLines(), (Lines{u"0", u"^6[string \"Fails.lua\"]:1: inner", u"went on"}));
}

TEST_F(LuaHostTest, DofilesRunsEveryMatchingFileInNameOrder)
{
    files.Put(u"b.lua", "print('b')");
    files.Put(u"a.lua", "print('a')");
    files.Put(u"c.txt", "print('c')");
    host.RunUtf8(0, "dofiles('*.lua')");
    EXPECT_EQ(TakeLines(), (Lines{u"a", u"b"}));
}

TEST_F(LuaHostTest, SaveStringKeepsOneTextInLuadata)
{
    host.RunUtf8(0, "print('[' .. load_string() .. ']')");
    host.RunUtf8(0, "save_string('ab')");
    EXPECT_EQ(files.Get(u"Luadata.lua"), std::string("\x02\x00\x00\x00"
                                                     "ab",
                                                     6));

    // Any text comes back as it was saved.
    host.RunUtf8(0, "save_string('caf\xC3\xA9 \xE2\x82\xAC') print(load_string())");
    EXPECT_EQ(TakeLines(), (Lines{u"[]", u"caf\u00E9 \u20AC"}));

    // A count beyond the file's bytes reads as no text.
    files.Put(u"Luadata.lua", std::string("\x09\x00\x00\x00"
                                          "ab",
                                          6));
    host.RunUtf8(0, "print('[' .. load_string() .. ']')");
    EXPECT_EQ(TakeLines(), Lines{u"[]"});
}

} // namespace
