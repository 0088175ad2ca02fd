/*
 * Tests how krLogFile formats and sends lines. FormatLogLine stamps a line with the date and time
 * and ends it with CR LF. A krLogFile passes its bytes to the callback it is given and echoes them
 * to the hub's sinks, which RecordingSink collects.
 */
#include "engine/core/krConsoleLogFile.h"
#include "engine/core/krConsoleHub.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{

class RecordingSink : public krConsoleSink
{
public:
    void Output(const krString& text) override { lines.emplace_back(text.View()); }
    std::vector<std::u16string> lines;
};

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
    // Month, day and time fields pad to two digits and milliseconds to three; the year is not
    // padded, so 987 stays three digits.
    EXPECT_EQ(FormatLogLine(time, "abc"), "2012-03-04 05:06:07.089 - abc\r\n");
    time.year = 987;
    EXPECT_EQ(FormatLogLine(time, ""), "987-03-04 05:06:07.089 - \r\n");
}

TEST(krLogFile, WritesEntriesAndEchoesThemLiterally)
{
    std::string file;
    krConsoleHub hub;
    RecordingSink sink;
    hub.AddSink(&sink);
    // The log starts without a stamp and with echo on, as the first writes show.
    krLogFile log([&](std::string_view bytes) { file.append(bytes); }, false, true, &hub);

    log.Write("abc");
    EXPECT_EQ(file, "abc");
    // "50%d" is echoed as given, not read as a format.
    log.Write("50%d");
    EXPECT_EQ(sink.lines, (std::vector<std::u16string>{u"abc", u"50%d"}));

    file.clear();
    log.SetTimestamp(true);
    log.SetEcho(false);
    // %ls takes a krString, and É reaches the file as the UTF-8 bytes C3 89; with echo off the
    // sink gains no line.
    krLogFile::Printf(log, "peer %ls joined (%d)", krString(u"\u00C9mile"), 3);
    EXPECT_TRUE(std::regex_match(file, std::regex(R"(\d+-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} - peer )"
                                                  "\xC3\x89"
                                                  R"(mile joined \(3\)\r\n)")))
        << file;
    EXPECT_EQ(sink.lines.size(), 2u);
    // The sink is destroyed before the hub, so it is removed first and the hub keeps no pointer to
    // it.
    hub.RemoveSink(&sink);
}

} // namespace
