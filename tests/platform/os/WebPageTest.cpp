#include "platform/os/WebPage.h"
#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reaps until every child has ended; the guard is far beyond any real need.
bool ReapAll(os::DesktopWebPageOpener& opener)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (opener.Reap() != 0)
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// A stand-in handler notes its arguments and whether LD_PRELOAD reached it.
TEST(WebPage, HandlerGetsThePageAsOneArgumentWithoutPreload)
{
    FileTestFolder folder;
    const std::string out = folder.Path("args.txt");
    const std::string handler = folder.Path("handler");
    folder.Write("handler",
                 "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"${LD_PRELOAD-unset}\" > '" + out + "'\n");
    ASSERT_EQ(chmod(handler.c_str(), 0755), 0);

    const char* previous = std::getenv("LD_PRELOAD");
    const std::string kept = previous ? previous : "";
    setenv("LD_PRELOAD", "", 1);
    os::DesktopWebPageOpener opener(handler);
    std::string why;
    const bool started = opener.Open("https://example.org/a b';$(x)", why);
    if (previous)
        setenv("LD_PRELOAD", kept.c_str(), 1);
    else
        unsetenv("LD_PRELOAD");

    ASSERT_TRUE(started) << why;
    ASSERT_TRUE(ReapAll(opener));
    EXPECT_EQ(ReadAll(out), "1|https://example.org/a b';$(x)|unset|");
}

TEST(WebPage, MissingHandlerFailsWithReasonAndLeavesNoChild)
{
    os::DesktopWebPageOpener opener("ruvex-no-such-handler-program");
    std::string why;
    // posix_spawnp may report a missing program either way: as a failure, or
    // as a child that exits at once.
    if (!opener.Open("https://example.org/", why))
    {
        EXPECT_NE(why.find("ruvex-no-such-handler-program"), std::string::npos);
    }
    EXPECT_TRUE(ReapAll(opener));
}

TEST(WebPage, OpenerCanBeReplacedAndPutBack)
{
    os::DesktopWebPageOpener other("true");
    os::SetWebPageOpener(&other);
    EXPECT_EQ(&os::GetWebPageOpener(), &other);
    os::SetWebPageOpener(nullptr);
    EXPECT_NE(&os::GetWebPageOpener(), &other);
}
