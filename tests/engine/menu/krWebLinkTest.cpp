/*
 * Tests the web page check and the web link menu function, using a recording page opener and a
 * scripted window system. The check either returns the page to open, with non-ASCII bytes
 * percent-encoded, or refuses it and writes a reason. The link opens the page given by its click's
 * URL or its cached page, and minimises the game window after each start that succeeds.
 */
#include "engine/menu/krWebLink.h"
#include "engine/menu/krWebPageCheck.h"
#include "tests/engine/menu/krMenuFuncRecords.h"
#include "tests/support/RecordingWebPageOpener.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/menu/WebPageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::unique_ptr<os::Window> MakeGameWindow(os::ScriptedWindowSystem& system)
{
    // A window class whose procedure answers 0 to everything gives a 64 by 32 window to minimise.
    system.RegisterWindowClass(
        {"Game", 0, [](os::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }});
    os::WindowCreateInfo info;
    info.className = "Game";
    info.rect = {0, 0, 64, 32};
    return system.CreateWindow(info);
}

class WebLinkTest : public ::testing::Test
{
protected:
    WebLinkTest() { os::SetWebPageOpener(&opener); }
    ~WebLinkTest() override { os::SetWebPageOpener(nullptr); }

    void Click(LinkAttributes attributes)
    {
        auto record = MakeMenuRecord<krMenuCallData>(attributes);
        link.OnClicked(record);
    }
    // Reads the minimise count of the window created most recently.
    int Minimised() const { return system.GetLastWindow()->GetMinimiseCount(); }

    RecordingWebPageOpener opener;
    os::ScriptedWindowSystem system;
    std::unique_ptr<os::Window> window = MakeGameWindow(system);
    krWebLink link{window.get()};
};

} // namespace

TEST(WebPageCheck, PlainPagesPassAndOthersAreRefused)
{
    std::string why;
    EXPECT_EQ(CheckWebPage("https://example.org/a?b=c#d", why), "https://example.org/a?b=c#d");
    EXPECT_EQ(CheckWebPage("HTTP://Example.org/", why), "HTTP://Example.org/");
    // Each non-ASCII byte is written as a percent escape.
    EXPECT_EQ(CheckWebPage("http://x/\xc3\xa9", why), "http://x/%C3%A9");
    static_assert(menufix::kWebPageLimit == kMaxWebPageBytes);
    const std::string longest = menufix::PlainWebPages().back();
    EXPECT_EQ(CheckWebPage(longest, why), longest);
    // Encoding may not carry a page past the limit.
    EXPECT_EQ(CheckWebPage(longest.substr(0, kMaxWebPageBytes - 2) + "\xc3\xa9", why), std::nullopt);
    for (const std::string& page : menufix::HostileWebPages())
    {
        why.clear();
        EXPECT_EQ(CheckWebPage(page, why), std::nullopt) << page;
        // Every refusal comes with a reason.
        EXPECT_FALSE(why.empty()) << page;
    }
}

TEST_F(WebLinkTest, CachedPageOpensOnLaterClicksAndMinimisesAfterTheStart)
{
    Click({});
    EXPECT_TRUE(opener.opened.empty()); // nothing remembered at first
    Click({{u"URL", u"https://example.org/"}, {u"Cache", u"1"}});
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(Minimised(), 0);
    // Cache 0 with a page cached opens that page, which is the first one opened.
    Click({{u"Cache", u"0"}});
    Click({{u"URL", u"http://other.example/"}});
    // A cache click without a URL stores the cached page again.
    Click({{u"Cache", u"1"}});
    Click({});
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/", "http://other.example/",
                                                       "https://example.org/"}));
    // Each of the three opens minimised the window once.
    EXPECT_EQ(Minimised(), 3);
}

TEST_F(WebLinkTest, FailedStartGivesOneLineAndKeepsTheWindow)
{
    opener.succeed = false;
    ConsoleCapture console;
    Click({{u"URL", u"https://example.org/"}});
    EXPECT_EQ(opener.opened.size(), 1u);
    // A failed start writes one console line and leaves the window as it was.
    EXPECT_EQ(console.Count(u"did not start"), 1);
    EXPECT_EQ(Minimised(), 0);
}

TEST_F(WebLinkTest, HostilePagesOpenNothing)
{
    ConsoleCapture console;
    int refused = 0;
    for (const std::string& page : menufix::HostileWebPages())
    {
        Click({{u"URL", krString::FromUtf8Bytes(page.data(), page.size()).CStr()}});
        ++refused;
    }
    EXPECT_TRUE(opener.opened.empty());
    // Each refused page writes exactly one line.
    EXPECT_EQ(console.Count(u"Web link not opened"), refused);
    EXPECT_EQ(Minimised(), 0);
}
