#include "engine/core/io/krFile.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krFileTestMount.h"

#include <sys/stat.h>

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
// the complete statements before the fault apply, the fault is printed, and the
// next save keeps the file as it was beside the new one, under a name that no
// older kept copy has.
TEST_F(LuaHostTest, AConfigCfgThatDoesNotLoadWholeAppliesItsStatementsBeforeTheFaultAndIsKept)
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
        {"cut short in a statement of several lines", "A = 'a' B = tostring(\n'b')\nC = tostring(\n'c',\n",
         u"^6[string \"Config.cfg\"]:5: unexpected symbol near '<eof>'", u"a b nil"},
        {"failing in a line", "A = 'a'\nerror('in line 2')\nC = 'c'",
         u"^6[string \"Config.cfg\"]:2: in line 2", u"a nil nil"},
        {"garbled after a statement", "A = 'a'; B = = 'b'\nC = 'c'",
         u"^6[string \"Config.cfg\"]:1: unexpected symbol near '='", u"a nil nil"},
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

        ConsoleCapture console;
        ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "saved", 5));
        EXPECT_EQ(files.Get(u"Config.cfg"), "saved");
        EXPECT_EQ(files.Get(u"Config.cfg.bad"), "older");
        EXPECT_EQ(files.Get(u"Config.cfg.bad1"), c.bytes);
        EXPECT_EQ(console.Count(u"^1Config.cfg did not load whole; it is kept as Config.cfg.bad1"), 1);
        // Kept once: the next save replaces only what this run wrote.
        ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "again", 5));
        EXPECT_EQ(files.Get(u"Config.cfg.bad1"), c.bytes);
        EXPECT_FALSE(files.Has(u"Config.cfg.bad2"));
        files.Remove(krString(u"Config.cfg.bad1"));
    }
    // A file that runs whole is only replaced.
    files.Put(u"Config.cfg", "A = 'whole'");
    host.RunUtf8(0, "dofiles('Config.cfg')");
    ASSERT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "saved", 5));
    EXPECT_EQ(files.Get(u"Config.cfg.bad"), "older");
    EXPECT_FALSE(files.Has(u"Config.cfg.bad1"));
    EXPECT_EQ(GlobalText("A"), "whole");
}

// With room in the pool for the string and the compiler's buffer.
class LargeLuaHostTest : public LuaHostTest
{
protected:
    LargeLuaHostTest() : LuaHostTest(size_t(96) << 20) {}
};

// A string that never closes runs to the end of the file, over megabytes and
// lines: the statements before it still apply, found in a few compiles.
TEST_F(LargeLuaHostTest, AnUnclosedStringOfMegabytesKeepsTheStatementsBeforeIt)
{
    const std::string megabytes(size_t(8) << 20, 'x');
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "line\n";
    for (const std::string& cut : {"B = '" + megabytes, "B = [[" + lines + megabytes, "B = {" + lines})
    {
        host.RunUtf8(0, "A, B = nil");
        files.Put(u"Config.cfg", "A = 'a'\n" + cut);
        host.RunFileUtf8("Config.cfg");
        host.RunUtf8(0, "print(tostring(A) .. ' ' .. tostring(B))");
        const Lines printed = TakeLines();
        ASSERT_EQ(printed.size(), 2u);
        EXPECT_EQ(printed[0].substr(0, 24), u"^6[string \"Config.cfg\"]:");
        EXPECT_LT(printed[0].size(), 200u);
        EXPECT_EQ(printed[1], u"a nil");
    }
}

// A settings file that is there but cannot be read (on disk; each case has a
// name of its own, as what it marks lasts for the run): its reason is printed
// in the place of "not found", and no save of this run replaces it.
TEST(LuaHostFiles, AFileThatCannotBeReadIsNamedWithItsReasonAndNeverReplaced)
{
    const struct
    {
        const char* name;
        bool pipe;
        std::u16string line;
        std::u16string refusal;
    } cases[] = {
        {"Folder.cfg", false, u"^1Folder.cfg could not be read: Is a directory",
         u"it could not be read (Is a directory) and is kept as it is"},
        {"Pipe.cfg", true, u"^1Pipe.cfg could not be read: not a regular file",
         u"it could not be read (not a regular file) and is kept as it is"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MountedTestFolder folder;
        if (c.pipe)
            ASSERT_EQ(::mkfifo(folder.Path(c.name).c_str(), 0600), 0);
        else
            folder.MakeFolder(c.name);
        krConsoleHub hub;
        RecordingSink lines;
        hub.AddSink(&lines);
        krLuaHost host(size_t(8) << 20, &hub);
        host.RunUtf8(0, ("dofiles('" + std::string(c.name) + "') dofile('" + c.name + "')").c_str());
        EXPECT_EQ(lines.lines, (std::vector<std::u16string>{c.line, c.line}));

        const krString name = krString::FromUtf8(c.name);
        krString whyNot;
        EXPECT_FALSE(WriteWholeFile(name, "saved", 5, &whyNot));
        EXPECT_EQ(whyNot.View(), c.refusal);
        EXPECT_EQ(os::GetFileKind(folder.Path(c.name)), c.pipe ? os::FileKind::Other : os::FileKind::Folder);
        EXPECT_FALSE(WriteWholeFile(name, "again", 5)) << "not by any later save either";
        EXPECT_TRUE(WriteWholeFile(krString(u"Other.cfg"), "saved", 5));
    }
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
