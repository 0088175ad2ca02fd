#pragma once
// A pipe for tests that stand it in for a terminal's input or output.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

struct TestPipe
{
    TestPipe()
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        read = ends[0];
        write = ends[1];
    }
    ~TestPipe()
    {
        Close(read);
        Close(write);
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    static void Close(int& end)
    {
        if (end >= 0) ::close(end);
        end = -1;
    }
    // Everything written until the write end closes; closes this side's first.
    std::string ReadToEnd()
    {
        Close(write);
        std::string text;
        char buffer[4096];
        for (ssize_t count; (count = ::read(read, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(count));
        return text;
    }

    int read = -1;
    int write = -1;
};
