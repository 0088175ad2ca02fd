#include "engine/app/lua/krScriptFaultLine.h"

#include <gtest/gtest.h>

namespace
{

TEST(krScriptFaultLine, CountsLinesAsTheCompilerDoes)
{
    const struct
    {
        std::string_view script;
        std::string_view message;
        size_t sound;
    } cases[] = {
        {"a\r\nb\r\nc", "[string \"Config.cfg\"]:3: unfinished string near '<eof>'", 6},
        {"a\nb\rc\n\rd", "x:4: fault", 7},
        {"a\n", "x:2: ')' expected near '<eof>'", 2},
        {"a\nb", "x:1: fault", 0},
        {"a\nb", "x:9: beyond the end", 0},
        {"a\nb", "no line named", 0},
        {"a\nb", "x:99999999999999999999: too long", 0},
        {"a\nb", "C:\\x:2: a colon before the line", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptBytesBeforeFaultLine(c.script, c.message), c.sound) << c.message;
}

} // namespace
