/*
 * Tests the debug console, which writes every hub line to a terminal and reads typed lines from it
 * to run through the engine's script runner. In the fixture, pipes stand in for the terminal's
 * ends. Type writes its text and closes the write end, so the reader sees the input end. Typed
 * lines are queued and run in engine.Frame. Each test reads the terminal's output after Close.
 */
#include "engine/app/console/krDebugConsole.h"
#include "engine/app/console/krDebugConsoleLine.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "platform/os/Terminal.h"
#include "tests/platform/os/TestPipe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{

// A windowless engine whose typed lines run through a real script host, with
// the terminal's input and output on pipes.
class DebugConsoleTest : public ::testing::Test
{
protected:
    DebugConsoleTest() { engine.SetScriptRunner(&host); }

    void Type(const std::string& text)
    {
        ASSERT_TRUE(os::WriteAll(input.write, text));
        TestPipe::Close(input.write);
    }

    krConsoleHub hub;
    krEngine engine;
    krLuaHost host{size_t(4) << 20, &hub};
    TestPipe input;
    TestPipe output;
    // Declared last, so the console is built after the engine, host and pipes and destroyed before
    // them.
    krDebugConsole console{engine, &hub, os::TerminalEnds{input.read, output.write}};
};

} // namespace

TEST_F(DebugConsoleTest, TypedLinesRunAndEveryLineReachesTheTerminalInOrder)
{
    // Waits for the writer, as lines printed before the console opens do.
    krConsoleHub::Printf(&hub, "^1early^7 line");
    console.Open();
    Type("print('typed ' .. 1 + 1)\r\n\nprint('no line end')");
    console.WaitForInputEnd();
    engine.Frame();
    EXPECT_TRUE(engine.IsRunning()) << "the end of the input stops nothing";
    console.Close();
    // Expected order, traced: the early line comes first, with its codes stripped. Then both typed
    // lines are echoed, the blank line being skipped and the unterminated last line still counted.
    // Their printed results follow, since they only run in Frame.
    EXPECT_EQ(output.ReadToEnd(), "early line\n"
                                  "print('typed ' .. 1 + 1)\n"
                                  "print('no line end')\n"
                                  "typed 2\n"
                                  "no line end\n");
}

TEST_F(DebugConsoleTest, AFlushWritesTheWaitingLinesAtOnce)
{
    // Before an abrupt end: no writer has run, none will.
    krConsoleHub::Printf(&hub, "said before the end");
    hub.Flush();
    // Flush writes the waiting line to the terminal even though the console was never opened.
    EXPECT_EQ(output.ReadToEnd(), "said before the end\n");
}

TEST_F(DebugConsoleTest, InputThatEndsAtOnceIsQuiet)
{
    TestPipe::Close(input.write);
    console.Open();
    console.WaitForInputEnd();
    engine.Frame();
    console.Close();
    // A closed input with no text adds no output and, as the first test shows, leaves the engine
    // running.
    EXPECT_EQ(output.ReadToEnd(), "");
}

TEST_F(DebugConsoleTest, OverlongTypedLineIsReportedAndNotRun)
{
    console.Open();
    // Typing runs on its own thread so the long write can wait on the pipe while the console reads
    // it.
    std::thread typist([this]
                       { Type(std::string(os::TerminalLineReader::kMaxLineBytes + 1, ' ') + "x()\n"); });
    console.WaitForInputEnd();
    typist.join();
    engine.Frame();
    console.Close();
    // The over-long line is dropped with a single report; x() is neither echoed nor run.
    EXPECT_EQ(output.ReadToEnd(), "Typed line longer than 1048576 bytes not run\n");
}

TEST_F(DebugConsoleTest, TerminalThatGoesAwayDoesNotStopThePrinting)
{
    // The terminal's reading end is closed before any print; the test passes only if printing and
    // Close complete.
    TestPipe::Close(output.read);
    console.Open();
    for (int i = 0; i < 100; ++i)
        krConsoleHub::Printf(&hub, "line %d", i);
    console.Close();
}

TEST(DebugConsoleLine, CodesAreStrippedOrBecomeTerminalColours)
{
    struct Case
    {
        const char16_t* text;
        const char* plain;
        const char* coloured;
    };
    // A ^digit code becomes a terminal colour that is reset at the line end, and ^^ is a literal
    // caret. A trailing caret is kept, and ^b gives the same colour as ^1 while ^z is dropped.
    // Control characters other than tab become ?, and non-ASCII text is written as UTF-8.
    const Case cases[] = {
        {u"^1word^7 next", "word next\n", "\x1b[31mword\x1b[0m next\n"},
        {u"a ^^ b", "a ^ b\n", "a ^ b\n"},
        {u"end^", "end^\n", "end^\n"},
        {u"^6error", "error\n", "\x1b[36merror\x1b[0m\n"},
        {u"^bletter ^zunknown", "letter unknown\n", "\x1b[31mletter unknown\x1b[0m\n"},
        {u"bell\a esc\x1b[2J tab\tcr\r", "bell? esc?[2J tab\tcr?\n", "bell? esc?[2J tab\tcr?\n"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9\n", "\xc3\xa9t\xc3\xa9\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BuildDebugConsoleLine(krString(c.text), false), c.plain);
        EXPECT_EQ(BuildDebugConsoleLine(krString(c.text), true), c.coloured);
    }
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    // The line stops at the embedded NUL, so the b after it is not written.
    EXPECT_EQ(BuildDebugConsoleLine(krString(std::u16string_view(withNul, 3)), false), "a\n");
}
