#include "engine/core/io/krFile.h"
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

// Config.cfg as the start-up script reads it, cut short, failing or garbled:
// the sound lines before the fault apply, the fault is printed, and the next
// save keeps the file as it was beside the new one.
TEST_F(LuaHostTest, AConfigCfgThatDoesNotLoadWholeAppliesItsLinesBeforeTheFaultAndIsKept)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::u16string error;
        std::u16string applied;
    } cases[] = {
        {"cut short in its last line", "A = 'a'\r\nB = 'b'\r\nC = '0.",
         u"^6[string \"Config.cfg\"]:3: unfinished string near '<eof>'", u"a b nil"},
        {"cut short in a call", "A = 'a'\nB = 'b'\nprint('C'",
         u"^6[string \"Config.cfg\"]:3: ')' expected near '<eof>'", u"a b nil"},
        {"failing in a line", "A = 'a'\nerror('in line 2')\nC = 'c'",
         u"^6[string \"Config.cfg\"]:2: in line 2", u"a nil nil"},
        {"binary garbage", std::string("\x01\x02PNG\r\n\x1a\n\0\xff", 11),
         u"^6[string \"Config.cfg\"]:1: unexpected symbol near 'char(1)'", u"nil nil nil"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.RunUtf8(0, "A, B, C = nil");
        files.Put(u"Config.cfg", c.bytes);
        files.Put(u"Config.cfg.bad", "older");
        host.RunUtf8(0, "dofiles('Config.cfg')");
        host.RunUtf8(0, "print(tostring(A) .. ' ' .. tostring(B) .. ' ' .. tostring(C))");
        EXPECT_EQ(TakeLines(), (Lines{c.error, c.applied}));

        ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "saved", 5));
        EXPECT_EQ(files.Get(u"Config.cfg"), "saved");
        EXPECT_EQ(files.Get(u"Config.cfg.bad"), c.bytes);
        EXPECT_TRUE(files.Has(u"Config.cfg.bad"));
        // Kept once: the next save replaces only what this run wrote.
        ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "again", 5));
        EXPECT_EQ(files.Get(u"Config.cfg.bad"), c.bytes);
    }
    // A file that runs whole is only replaced.
    files.Put(u"Config.cfg", "A = 'whole'");
    files.Put(u"Config.cfg.bad", "older");
    host.RunUtf8(0, "dofiles('Config.cfg')");
    ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "saved", 5));
    EXPECT_EQ(files.Get(u"Config.cfg.bad"), "older");
    EXPECT_EQ(GlobalText("A"), "whole");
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
