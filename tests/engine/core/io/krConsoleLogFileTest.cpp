/*
 * Tests the console log file: FormatLogLine builds one time-stamped line, and krLogFile writes to
 * a stream, either raw or stamped depending on how it is constructed. In the first case the
 * entries are also repeated to a hub's sinks.
 */
#include "engine/core/io/krConsoleLogFile.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krMemoryStream.h"
#include "tests/support/krConsoleTestSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

TEST(krLogFile, StampedLine)
{
    os::LocalTime time;
    time.year = 2012;
    time.month = 3;
    time.day = 4;
    time.hour = 5;
    time.minute = 6;
    time.second = 7;
    time.millisecond = 89;
    // Fields below 10 get a leading zero, milliseconds get three digits (89 becomes 089), and the
    // line ends in CR LF.
    EXPECT_EQ(FormatLogLine(time, "abc"), "2012-03-04 05:06:07.089 - abc\r\n");
    time.year = 987;
    // The year is not padded (987), and an empty text still gets the separator and the line end.
    EXPECT_EQ(FormatLogLine(time, ""), "987-03-04 05:06:07.089 - \r\n");
}

std::string WrittenBytes(const krMemoryWriteStream& stream)
{
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

TEST(krLogFile, WritesEntriesAndEchoesThemLiterally)
{
    krMemoryWriteStream stream;
    krConsoleHub hub;
    RecordingSink sink;
    hub.AddSink(&sink);
    krLogFile log(stream, false, true, &hub);

    // Write adds no stamp and no line end, so the bytes simply pile up: "abc", then "abc50%d".
    log.Write("abc");
    EXPECT_EQ(WrittenBytes(stream), "abc");
    log.Write("50%d");
    EXPECT_EQ(WrittenBytes(stream), "abc50%d");
    // The hub gets "50%d" as plain text, not as a format.
    EXPECT_EQ(sink.lines, (std::vector<std::u16string>{u"abc", u"50%d"}));
}

TEST(krLogFile, StampsFormattedLinesInUtf8)
{
    krMemoryWriteStream stream;
    krConsoleHub hub;
    krLogFile log(stream, true, false, &hub);
    krLogFile::Printf(log, "peer %ls joined (%d)", krString(u"\u00C9mile"), 3);
    const std::string bytes = WrittenBytes(stream);
    const std::string text = " - peer \xC3\x89mile joined (3)\r\n";
    ASSERT_GT(bytes.size(), text.size()) << bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - text.size()), text);
    // The stamp uses the current time, so only its shape is matched.
    EXPECT_THAT(bytes.substr(0, bytes.size() - text.size()),
                testing::MatchesRegex("[0-9]+-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
}

} // namespace
