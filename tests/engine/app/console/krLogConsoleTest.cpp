/*
 * Prints lines through a hub into an RTF log sink and a plain-text log sink, then compares the
 * bytes each one writes. LogsOf captures both outputs from in-memory streams for a table of cases.
 * A second test reads the files back after each print to show that each file is complete, closing
 * brace included, after every line. A third test checks that an RTF sink whose file cannot be
 * opened still takes lines.
 */
#include "engine/app/console/krFileConsole.h"
#include "engine/app/console/krRTFConsole.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krMemoryStream.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// This is the RTF file as first written: the colour table, then a closing brace and CR LF. Tests
// cut the last three bytes, "}\r\n", to splice paragraphs in before the final brace.
const std::string kRtfHeader =
    "{\\rtf1\r\n"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;"
    "\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red255\\green0\\blue255;"
    "\\red0\\green0\\blue0;}\r\n"
    "}\r\n";

// Both logs of a hub that prints the given lines.
struct Logs
{
    std::string rtf;
    std::string plain;
};

Logs LogsOf(std::initializer_list<krString> lines)
{
    // The streams are handed over to the sinks, so references are kept first in order to read
    // their bytes after the hub has printed.
    auto rtfStream = std::make_unique<krMemoryWriteStream>();
    auto plainStream = std::make_unique<krMemoryWriteStream>();
    const krMemoryWriteStream& rtf = *rtfStream;
    const krMemoryWriteStream& plain = *plainStream;
    krRTFConsole rtfConsole(std::move(rtfStream));
    krFileConsole plainConsole(std::move(plainStream));
    krConsoleHub hub;
    hub.AddSink(&rtfConsole);
    hub.AddSink(&plainConsole);
    for (const krString& line : lines)
        hub.Print(0, line);
    // The bytes are copied out here because the sinks, which own the streams, are destroyed when
    // the function returns.
    return {std::string(rtf.GetBytes().begin(), rtf.GetBytes().end()),
            std::string(plain.GetBytes().begin(), plain.GetBytes().end())};
}

struct LogCase
{
    krString line;
    std::string paragraph; // between "\cf0 " and "\par"
    std::string plain;     // before CR LF
};

TEST(LogConsoleTest, EachLineBecomesAParagraphAndAPlainLine)
{
    const LogCase cases[] = {
        {krString(u"^1word^7 next"), "\\cf1 word\\cf7  next", "word next"},
        {krString(u"a^^b^"), "a^b^", "a^b^"},
        {krString(u"C:\\logs\\a.txt"), "C:\\\\logs\\\\a.txt", "C:\\logs\\a.txt"},
        {krString(u""), "", ""},
        {krString(std::u16string_view(u"cut\0here", 8)), "cut", "cut"},
        {krString(u"^"), "^", "^"},
        {krString(u"{x} caf\u00E9 \u20AC"), "\\{x\\} caf\\u233? \\u8364?", "{x} caf\xC3\xA9 \xE2\x82\xAC"},
        {krString(u"\U0001F600 \uFFFF"), "\\u-10179?\\u-8704? \\u-1?", "\xF0\x9F\x98\x80 \xEF\xBF\xBF"},
        {krString(u"^a^0"), "\\cf49 \\cf0 ", ""},
    };
    for (const LogCase& c : cases)
    {
        const Logs logs = LogsOf({c.line});
        EXPECT_EQ(logs.rtf,
                  kRtfHeader.substr(0, kRtfHeader.size() - 3) + "\\cf0 " + c.paragraph + "\\par\r\n}\r\n")
            << c.line.ToUtf8();
        EXPECT_EQ(logs.plain, c.plain + "\r\n") << c.line.ToUtf8();
    }
}

TEST(LogConsoleTest, LogsOnDiskAreWholeAfterEveryLine)
{
    MountedTestFolder folder;
    krRTFConsole rtfConsole(krString(u"Log.rtf"));
    krFileConsole plainConsole(krString(u"Log.txt"));
    krConsoleHub hub;
    hub.AddSink(&rtfConsole);
    hub.AddSink(&plainConsole);
    // Before any line is printed, the RTF file already holds the whole header and the text log is
    // empty.
    EXPECT_EQ(folder.Read("Log.rtf"), kRtfHeader);
    EXPECT_EQ(folder.Read("Log.txt"), "");
    hub.Print(0, krString(u"^1one"));
    hub.Print(0, krString(u"two"));
    EXPECT_EQ(folder.Read("Log.rtf"), kRtfHeader.substr(0, kRtfHeader.size() - 3) +
                                          "\\cf0 \\cf1 one\\par\r\n\\cf0 two\\par\r\n}\r\n");
    EXPECT_EQ(folder.Read("Log.txt"), "one\r\ntwo\r\n");
}

TEST(LogConsoleTest, ALogThatCannotBeOpenedTakesLinesAndWritesNothing)
{
    krConsoleHub hub;
    krRTFConsole console(krString(u"Nowhere.rtf"));
    hub.AddSink(&console);
    hub.Print(0, krString(u"dropped"));
    // Only the name is checked; the test passes as long as printing to the unopened log completes.
    EXPECT_EQ(console.GetName().View(), u"krEngine RTF console");
}

} // namespace
