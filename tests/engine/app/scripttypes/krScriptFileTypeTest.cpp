/*
 * Checks the script file type from a script's side: CreateFile opens a file in a mounted test
 * folder for writing or reading, the typed writes lay down values of fixed size, and the reads
 * give them back. Names that leave the folder, an absent file, the wrong direction, a closed file
 * and damaged string counts are each checked.
 */
#include "tests/engine/app/scripttypes/krScriptTypesTestFixture.h"
#include "tests/support/krFileTestMount.h"

#include <filesystem>

namespace
{

class ScriptFileTest : public ScriptTypesTest
{
protected:
    MountedTestFolder folder;
};

TEST_F(ScriptFileTest, WritesOnlyWhatTheScriptWroteAndReadsItBack)
{
    EXPECT_EQ(Run("f = CreateFile('Save\\\\Settings.bin', 'Write')\n"
                  "f:WriteInt(7) f:WriteString('ab') f:WriteBoolean(true) f:Close()"),
              Lines{});
    // The int 7 is four bytes, lowest first, the string is a four-byte count and its bytes, and
    // true is one byte; the file holds nothing else.
    EXPECT_EQ(folder.Read("Save/Settings.bin"), std::string("\x07\0\0\0\x02\0\0\0ab\x01", 11));

    // Lower-case mode writes too; anything else reads.
    EXPECT_EQ(Run("f = CreateFile('All.bin', 'write')\n"
                  "f:WriteInt(-2.9) f:WriteFloat(1.5) f:WriteString('caf\\195\\169\\0x') f:WriteString('')\n"
                  "f:WriteBoolean(nil) f:WriteBoolean(0) f:WriteInt('x') f:Close()\n"
                  "r = CreateFile('All.bin', '')\n"
                  "print(r:ReadInt(), r:ReadFloat(), r:ReadString(), '[' .. r:ReadString() .. ']',\n"
                  "      r:ReadBoolean(), r:ReadBoolean(), r:ReadInt(), r:ReadInt())"),
              (Lines{u"-2\t1.5\tcaf\u00E9\t[]\tfalse\ttrue\t0\t0"}));
    // Sizes in write order: int, float, a string that keeps only the five bytes before its zero
    // byte (so it reads back as café), the empty string as a bare count, two one-byte booleans
    // (nil gives false, 0 gives true), and 'x' stored as int 0. The last ReadInt runs past the end
    // and also gives 0.
    EXPECT_EQ(folder.Read("All.bin").size(), 4u + 4u + (4u + 5u) + 4u + 1u + 1u + 4u);
}

TEST_F(ScriptFileTest, NamesOutsideTheWriteFolderAndMissingFilesGiveNil)
{
    // The same place beside the folder, named by an absolute path instead of a parent step.
    const std::string outside = (folder.Root().parent_path() / "ruvex-outside.bin").string();
    const std::string line =
        "print(CreateFile('..\\\\ruvex-outside.bin', 'Write'), CreateFile('" + outside +
        "', 'Write'), CreateFile('Sub\\\\..\\\\..\\\\x.bin', 'Write'), CreateFile('None.bin', 'Read'))";
    // Each name gives nil without a script error: a parent step, an absolute path, a climb out
    // through a subfolder, and a read of a file that is not there.
    EXPECT_EQ(Run(line.c_str()), (Lines{u"nil\tnil\tnil\tnil"}));
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(ScriptFileTest, AClosedFileOrTheWrongDirectionIsAScriptError)
{
    folder.Write("In.bin", std::string("\x05\0\0\0", 4));
    ExpectErrors({
        {"CreateFile('In.bin', 'Read'):WriteInt(1)",
         u"^6[string \"line\"]:1: ruvex.File is not open for writing"},
        {"CreateFile('Out.bin', 'Write'):ReadInt()",
         u"^6[string \"line\"]:1: ruvex.File is not open for reading"},
        {"f = CreateFile('In.bin', 'Read') f:Close() f:Close() f:ReadBoolean()",
         u"^6[string \"line\"]:1: ruvex.File is not open for reading"},
        {"CreateFile('In.bin')",
         u"^6[string \"line\"]:1: bad argument #2 to 'CreateFile' (string expected, got no value)"},
        {"CreateFile('In.bin', 'Read').ReadInt(vector(1, 2, 3))",
         u"^6[string \"line\"]:1: bad argument #1 to 'ReadInt' (ruvex.File expected, got userdata)"},
    });
}

// A script cannot take the finaliser away: the file is still closed, and so
// written, when the value is collected.
TEST_F(ScriptFileTest, TheFinaliserCannotBeRemoved)
{
    // getmetatable gives the type's name as a string, so setting __gc on it fails inside pcall and
    // the value keeps its finaliser.
    EXPECT_EQ(Run("local f = CreateFile('Kept.bin', 'Write') f:WriteInt(5)\n"
                  "print(getmetatable(f), f.__index, pcall(function() getmetatable(f).__gc = nil end))\n"
                  "f = nil collectgarbage()"),
              (Lines{u"ruvex.File\tnil\tfalse\t[string \"line\"]:2: attempt to index a string value"}));
    EXPECT_EQ(folder.Read("Kept.bin"), std::string("\x05\0\0\0", 4));
}

// A stored count that is negative or runs past the end reads as "" and costs nothing.
TEST_F(ScriptFileTest, ReadStringChecksTheStoredCount)
{
    folder.Write("Bad.bin", std::string("\xFF\xFF\xFF\x7F"
                                        "ab"
                                        "\xFE\xFF\xFF\xFF"
                                        "\x02\0\0\0"
                                        "ok",
                                        16));
    // The first count runs past the end and the second is negative. Each bad count uses up only
    // its four bytes, so the two ReadBoolean calls step over 'ab', the good count gives ok, and a
    // read at the end gives "".
    EXPECT_EQ(Run("r = CreateFile('Bad.bin', 'Read')\n"
                  "print('[' .. r:ReadString() .. ']') r:ReadBoolean() r:ReadBoolean()\n"
                  "print('[' .. r:ReadString() .. ']', r:ReadString(), '[' .. r:ReadString() .. ']')"),
              (Lines{u"[]", u"[]\tok\t[]"}));
}

} // namespace
