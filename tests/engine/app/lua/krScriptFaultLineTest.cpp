/*
 * Tests two helpers that work on script text. ScriptBytesThroughFaultLine takes a script and a Lua
 * error message and returns how many bytes run through the end of the line the message names.
 * ScriptStatementStarts lists the byte offsets, up to a given limit, where top-level statements
 * begin.
 */
#include "engine/app/lua/krScriptFaultLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(krScriptFaultLine, CountsLinesAsTheCompilerDoes)
{
    const struct
    {
        std::string_view script;
        std::string_view message;
        // A line past the end, a message with no line number, or a number too long to read all
        // give the whole script's length.
        size_t through;
    } cases[] = {
        {"a\r\nb\r\nc\r\nd", "[string \"Config.cfg\"]:3: unfinished string near '<eof>'", 9},
        {"a\nb\rc\n\rd", "x:3: fault", 7},
        {"a\n", "x:2: ')' expected near '<eof>'", 2},
        {"a\nb", "x:1: fault", 2},
        {"a\nb", "x:9: beyond the end", 3},
        {"a\nb", "no line named", 3},
        {"a\nb", "x:99999999999999999999: too long", 3},
        {"a\nb\nc", "C:\\x:2: a colon before the line", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptBytesThroughFaultLine(c.script, c.message), c.through) << c.message;
}

// The places where a prefix of the script ends with complete statements: "|"
// marks each one expected.
TEST(krScriptFaultLine, FindsWhereTopLevelStatementsStart)
{
    // Continuations inside tables, parentheses, function bodies, comments and long strings give no
    // start; an unfinished short string still ends at its line, while an unclosed long string
    // swallows the rest.
    const char* const cases[] = {
        "var(\"A\", \"1\")\n|var(\"B\",\n\"2\")\n|var(\"C\",",
        "A = 'a' |B = 'b'; |print('C'",
        "t = {\n  a = 1,\n  b = f(x)\n}\n|local n = 2\n|n = n\n+ 1\n|return n",
        "function f()\n  if x then y = 1 else y = 2 end\n  while y do y = nil end\nend\n|f()",
        "repeat x = x + 1 until x > 2\n|y = [==[\nlong ]] string]==]\n|z = \"a\\\"b\"",
        "-- a = 1\n--[[ b = 2\n]] c = 3\n|d = ...\n|e = 1.5e+3 |f = 0x1F",
        "a = b\n(c)(d)\n|e = function() end |f = g\n:h()",
        "s = 'unfinished\n|t = [[never closed\nu = 1",
    };
    for (const char* marked : cases)
    {
        std::string script;
        std::vector<size_t> expected;
        for (const char* c = marked; *c; ++c)
            if (*c == '|')
                expected.push_back(script.size());
            else
                script += *c;
        // Each '|' is dropped from the script and its position recorded, so the expected offsets
        // index the unmarked text.
        EXPECT_EQ(ScriptStatementStarts(script, script.size()), expected) << marked;
    }
    // Only places before the end asked for.
    EXPECT_EQ(ScriptStatementStarts("a = 1 b = 2 c = 3", 12), (std::vector<size_t>{6}));
}

} // namespace
