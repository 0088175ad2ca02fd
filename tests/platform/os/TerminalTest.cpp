/*
 * Tests a line reader that reads a descriptor on a thread of its own and hands each line to a
 * handler. It splits on LF or CR LF even when a line spans writes, passes on the final line
 * without its end, and flags lines cut at kMaxLineBytes. It stops on request while the input is
 * open and silent, and ends at once on a closed descriptor. A last test checks that writing to a
 * pipe whose reader is gone gives an error and does not end the process.
 */
#include "platform/os/Terminal.h"
#include "tests/platform/os/TestPipe.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Lines as the reader hands them over, "+cut" marking cut ones.
struct LineLog
{
    os::TerminalLineReader::LineHandler Handler()
    {
        return [this](std::string_view line, bool cut)
        {
            // The handler runs on the reader's own thread, so the vector is guarded by the mutex.
            std::lock_guard<std::mutex> guard(mutex);
            lines.push_back(std::string(line) + (cut ? "+cut" : ""));
        };
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace

TEST(TerminalLineReader, SplitsLinesAndHandsOverTheLastOneWithoutItsEnd)
{
    TestPipe input;
    LineLog log;
    auto reader = os::TerminalLineReader::Start(input.read, log.Handler());
    ASSERT_TRUE(reader);
    // Split across writes, CR LF and LF ends, an empty line, no end on the last.
    ASSERT_TRUE(os::WriteAll(input.write, "print(1)\r\npri"));
    ASSERT_TRUE(os::WriteAll(input.write, "nt(2)\n\nlast"));
    // Closing the write end gives the reader end-of-file, which lets WaitForEnd return.
    TestPipe::Close(input.write);
    reader->WaitForEnd();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"print(1)", "print(2)", "", "last"}));
}

TEST(TerminalLineReader, CutsOverlongLinesAndGoesOnWithTheNext)
{
    TestPipe input;
    LineLog log;
    auto reader = os::TerminalLineReader::Start(input.read, log.Handler());
    ASSERT_TRUE(reader);
    const std::string longLine(os::TerminalLineReader::kMaxLineBytes + 10, 'x');
    // A separate writer is used so that, if the pipe's buffer fills, WriteAll can block until the
    // reader drains it without stalling the test.
    std::thread writer(
        [&]
        {
            os::WriteAll(input.write, longLine + "\nnext\n");
            TestPipe::Close(input.write);
        });
    reader->WaitForEnd();
    writer.join();
    ASSERT_EQ(log.lines.size(), 2u);
    // The line is cut after kMaxLineBytes and flagged; the 10 bytes beyond are dropped rather than
    // handed over as a line of their own.
    EXPECT_EQ(log.lines[0], std::string(os::TerminalLineReader::kMaxLineBytes, 'x') + "+cut");
    EXPECT_EQ(log.lines[1], "next");
}

TEST(TerminalLineReader, StopsWhileTheInputStaysOpenAndSilent)
{
    TestPipe input;
    LineLog log;
    auto reader = os::TerminalLineReader::Start(input.read, log.Handler());
    ASSERT_TRUE(reader);
    // Nothing is ever written, so only Stop can end the reader here.
    reader->Stop();
    reader->WaitForEnd();
    EXPECT_TRUE(log.lines.empty());
}

TEST(TerminalLineReader, ClosedInputEndsAtOnce)
{
    LineLog log;
    // A descriptor of -1 counts as input that is already closed.
    auto reader = os::TerminalLineReader::Start(-1, log.Handler());
    ASSERT_TRUE(reader);
    reader->WaitForEnd();
    EXPECT_TRUE(log.lines.empty());
}

TEST(TerminalWrite, GoneReaderIsAnErrorNotTheEndOfTheProcess)
{
    TestPipe output;
    EXPECT_FALSE(os::IsTerminal(output.write));
    ASSERT_TRUE(os::WriteAll(output.write, "seen\n"));
    TestPipe::Close(output.read);
    // With the read end closed, the write fails, and WriteAll returns false while the test process
    // carries on.
    EXPECT_FALSE(os::WriteAll(output.write, "lost\n"));
}
