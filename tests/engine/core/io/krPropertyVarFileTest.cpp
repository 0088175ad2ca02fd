/*
 * Checks krPropertyTable's two dumps of its values: SaveVars, which writes var("name", "value")
 * lines to a file, and BuildVarText, which builds VAR lines in memory. The first test pins the
 * exact file text and which names are left out; the second runs the saved file through a Lua 5.1
 * interpreter and compares hex dumps of what it sees, so any escaping slip shows up as different
 * bytes or an error exit. The Lua test needs lua5.1 on the PATH and POSIX popen.
 */
#include "engine/core/config/krPropertyTable.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace
{

krString VarFileText(std::u16string_view text)
{
    return krString(text);
}

TEST(krPropertyVarFile, ConfigLinesInNameOrder)
{
    MountedTestFolder folder;
    krPropertyTable table;
    table.Set(VarFileText(u"ResY"), VarFileText(u"768"));
    table.Set(VarFileText(u"resx"), VarFileText(u"1024"));
    table.Set(VarFileText(u"  Lead"), VarFileText(u"x"));
    table.Set(VarFileText(u"Empty"), VarFileText(u""));
    table.Set(VarFileText(u"writepath"), VarFileText(u"/somewhere/"));
    table.Set(VarFileText(u"DataPassword"), VarFileText(u"secret"));
    table.Set(VarFileText(u"debugcode"), VarFileText(u"1234"));
    table.Set(VarFileText(u"Quote"), VarFileText(u"a\"b"));
    table.Set(VarFileText(u"Path"), VarFileText(u"C:\\Games\\"));
    // writepath, DataPassword, debugcode and the value-less Empty are left out; the rest come
    // sorted by name without regard to case (Lead, Path, Quote, resx, ResY), with the leading
    // spaces of "  Lead" dropped, backslashes doubled, quotes escaped and each line ended by CR
    // LF.
    ASSERT_TRUE(table.SaveVars(VarFileText(u"Config.cfg")));
    EXPECT_EQ(folder.Read("Config.cfg"), "var(\"Lead\", \"x\")\r\n"
                                         "var(\"Path\", \"C:\\\\Games\\\\\")\r\n"
                                         "var(\"Quote\", \"a\\\"b\")\r\n"
                                         "var(\"resx\", \"1024\")\r\n"
                                         "var(\"ResY\", \"768\")\r\n");

    krPropertyTable empty;
    // A table with nothing in it still saves successfully, as an empty file.
    ASSERT_TRUE(empty.SaveVars(VarFileText(u"Empty.cfg")));
    EXPECT_EQ(folder.Read("Empty.cfg"), "");
}

// Runs the saved file with the real script interpreter; var prints each name and
// value as hex bytes, one pair per line.
std::string RunWithLua(const std::string& path)
{
    // The -e chunk defines hex and var before the saved file runs, and stderr is joined to the
    // output so a syntax error also shows up in the comparison.
    const std::string command =
        "lua5.1 -e 'local function hex(s) return (s:gsub(\".\", function(c) return "
        "string.format(\"%02x\", c:byte()) end)) end function var(n, v) io.write(hex(n), \" \", "
        "hex(v), \"\\n\") end' " +
        path + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<no interpreter>";
    std::string output;
    char buffer[256];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    // An abnormal or nonzero exit is appended, so a value that escapes its string and runs code,
    // such as A5's os.exit(3), makes the output differ.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output += "<exit " + std::to_string(status) + ">";
    return output;
}

// Two lower-case hex digits per byte, the same form the Lua side writes with %02x, so the two
// strings can be compared directly.
std::string Hex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (unsigned char c : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

TEST(krPropertyVarFile, EscapedValuesReadBackIntact)
{
    using namespace std::string_literals;
    MountedTestFolder folder;
    // A4 is split into two literals because "\x1f9" would read the 9 as part of the hex escape;
    // the s suffix keeps the NUL byte inside the string's length.
    const struct
    {
        std::u16string_view name;
        std::string utf8;
    } values[] = {
        {u"A1", "plain \xC3\xA9t\xC3\xA9\t|"},
        {u"A2", "quote \" backslash \\ end\\"},
        {u"A3", "line\r\nbreaks\nand\rmore"},
        {u"A4", "nul\0byte\x01\x1f"
                "9"s},
        {u"A5", "x\") os.exit(3) --"},
        {u"A6", "]] [[ ]=] \\\" '"},
        {u"N\"ame\\", "named"},
    };
    krPropertyTable table;
    std::string expected;
    for (const auto& v : values)
    {
        table.Set(VarFileText(v.name), krString::FromUtf8Bytes(v.utf8.data(), v.utf8.size()));
        // Built in insertion order, which already matches the case-insensitive name order SaveVars
        // writes, since A1 to A6 sort before N"ame\.
        expected += Hex(krString(v.name).ToUtf8()) + " " + Hex(v.utf8) + "\n";
    }
    ASSERT_TRUE(table.SaveVars(VarFileText(u"Config.cfg")));
    EXPECT_EQ(RunWithLua("Config.cfg"), expected);
}

TEST(krPropertyVarFile, VarTextInHashOrderWithoutSecrets)
{
    krPropertyTable table;
    const std::u16string_view names[] = {u"Alpha", u"Beta", u"Gamma", u"Delta"};
    for (const auto name : names)
        table.Set(VarFileText(name), VarFileText(u"v"));
    table.Set(VarFileText(u"DebugCode"), VarFileText(u"9"));
    std::vector<std::u16string_view> order(std::begin(names), std::end(names));
    // The expected order sorts the names by krString::Hash, ascending; each line is "VAR name
    // value" with CR LF, DebugCode does not appear, and an empty table gives empty text.
    std::sort(order.begin(), order.end(),
              [](auto a, auto b) { return VarFileText(a).Hash() < VarFileText(b).Hash(); });
    std::u16string expected;
    for (const auto name : order)
        expected += u"VAR " + std::u16string(name) + u" v\r\n";
    EXPECT_EQ(table.BuildVarText().View(), expected);
    EXPECT_TRUE(krPropertyTable().BuildVarText().IsEmpty());
}

} // namespace
