/*
 * krWindow is checked against the scripted window system: styles and outer rectangles come from
 * the fullscreen and frame flags. Other tests cover a class registered with the first window and
 * unregistered with the last, centring and reading the rectangle back, foreground, pumping, and a
 * window the system failed to make. Each test builds windows with the fixture's MakeWindow, then
 * compares what krWindow reports with what the platform window recorded.
 */
#include "tests/engine/app/window/krWindowTestFixture.h"

#include <string_view>

namespace
{

using os::WindowRect;

TEST_F(WindowTest, StylesAndRectanglesFollowFullscreenAndFrame)
{
    // A client area of 1024 by 768 starting at 100, 50.
    const WindowRect client{100, 50, 1124, 818};
    const struct
    {
        bool fullscreen;
        bool frame;
        uint32_t style;
        uint32_t exStyle;
        WindowRect outer;
    } cases[] = {
        {true, true, 0x80000000u, 0x8, client},
        {true, false, 0x80000000u, 0x8, client},
        {false, true, 0x00CF0000u, 0, {92, 19, 1132, 826}},
        {false, false, 0x80000000u, 0, client},
    };
    // Framed case traced: the outer rectangle grows by 8 left, 31 top, 8 right and 8 bottom,
    // giving 92, 19, 1132, 826. The other three cases keep the client rectangle. Fullscreen sets
    // exStyle 0x8 with or without a frame.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fullscreen << c.frame);
        auto window = MakeWindow(c.fullscreen, c.frame, client);
        os::ScriptedWindow* platform = system.GetLastWindow();
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(window->GetHandle(), platform);
        EXPECT_EQ(window->IsFullscreen(), c.fullscreen);
        EXPECT_EQ(window->GetStyle(), c.style);
        EXPECT_EQ(window->GetExStyle(), c.exStyle);
        EXPECT_EQ(window->GetWindowRect(), c.outer);
        EXPECT_EQ(window->GetClientRect(), client);
        EXPECT_EQ(platform->GetStyle(), c.style);
        EXPECT_EQ(platform->GetExStyle(), c.exStyle);
        EXPECT_EQ(platform->GetRect(), c.outer);
        EXPECT_EQ(platform->IsFullScreen(), c.fullscreen);
        EXPECT_EQ(platform->GetClassName(), "krEngine Application");
        EXPECT_EQ(platform->GetTitle(), "Test");
        EXPECT_FALSE(platform->IsShown());
        EXPECT_TRUE(platform->AcceptsFiles());
    }
    const auto framed = MakeWindow(false, true, client);
    // Client is outer plus these offsets: 92 + 8 = 100, 19 + 31 = 50, 1132 - 8 = 1124, 826 - 8 =
    // 818.
    EXPECT_EQ(framed->GetBorderOffsets(), (WindowRect{8, 31, -8, -8}));
}

TEST_F(WindowTest, TheClassLivesFromTheFirstWindowToTheLast)
{
    RecordingSink quiet; // level 2 does not take progress traces
    krConsoleHub::Global()->AddSink(&quiet);
    quiet.SetLevel(2);
    auto first = MakeWindow();
    EXPECT_EQ(sink.lines, std::vector<std::u16string>{u"krWindow: Windowing system inited"});
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_TRUE(system.IsClassRegistered("krEngine Application"));

    auto second = MakeWindow();
    EXPECT_EQ(krWindow::GetWindowCount(), 2);
    // The second window reuses the registered class, so registration and its log line happen once.
    EXPECT_EQ(system.GetRegisterCalls(), 1);
    EXPECT_EQ(sink.lines.size(), 1u);
    first.reset();
    EXPECT_TRUE(system.IsClassRegistered("krEngine Application"));
    second.reset();
    EXPECT_EQ(krWindow::GetWindowCount(), 0);
    // The class goes away only with the last window.
    EXPECT_FALSE(system.IsClassRegistered("krEngine Application"));

    // A new first window registers and reports again.
    auto third = MakeWindow();
    EXPECT_EQ(system.GetRegisterCalls(), 2);
    EXPECT_EQ(sink.lines.size(), 2u);
}

TEST_F(WindowTest, ConstructionHidesTheCursorAndShowShowsTheWindow)
{
    auto window = MakeWindow();
    // Making the window hides the cursor. Show does not bring it back.
    EXPECT_FALSE(system.IsCursorShown());
    window->Show();
    EXPECT_TRUE(system.GetLastWindow()->IsShown());
    EXPECT_EQ(krWindow::GetCurrentWindow(), nullptr);
}

TEST_F(WindowTest, CentringPlacesTheClientAreaMidDesktopRoundingTowardZero)
{
    const struct
    {
        WindowRect desktop;
        int32_t width, height;
        WindowRect client;
    } cases[] = {
        {{0, 0, 1920, 1080}, 1024, 768, {448, 156, 1472, 924}},
        {{0, 0, 1023, 767}, 1030, 770, {-3, -1, 1027, 769}},
    };
    // Traced: left = (1920 - 1024) / 2 = 448 and top = (1080 - 768) / 2 = 156. In the second case
    // (1023 - 1030) / 2 = -3 and (767 - 770) / 2 = -1, because integer division rounds toward
    // zero.
    for (const auto& c : cases)
    {
        system.SetDesktopRect(c.desktop);
        auto window = MakeWindow(false, true, {0, 0, c.width, c.height});
        const WindowRect offsets = window->GetBorderOffsets();
        window->CentreOnDesktop(c.width, c.height);
        EXPECT_EQ(window->GetClientRect(), c.client);
        EXPECT_EQ(window->GetBorderOffsets(), offsets);
        os::ScriptedWindow* platform = system.GetLastWindow();
        EXPECT_EQ(platform->GetRect(), window->GetWindowRect());
        // Centring makes exactly one move, without repaint, and keeps the border offsets.
        EXPECT_EQ(platform->GetMoveCount(), 1);
        EXPECT_FALSE(platform->GetLastMoveRepainted());
    }
}

TEST_F(WindowTest, TheRectangleIsReadBackAfterTheUserMovesTheWindow)
{
    auto window = MakeWindow();
    system.GetLastWindow()->SetRect({0, 0, 1040, 799});
    window->RefreshWindowRect();
    EXPECT_EQ(window->GetWindowRect(), (WindowRect{0, 0, 1040, 799}));
    // The client rectangle is derived from the new outer rectangle with the same offsets: 0 + 8, 0
    // + 31, 1040 - 8, 799 - 8.
    EXPECT_EQ(window->GetClientRect(), (WindowRect{8, 31, 1032, 791}));
}

TEST_F(WindowTest, ForegroundIsTheSystemsForegroundWindow)
{
    auto window = MakeWindow();
    EXPECT_FALSE(window->IsForeground());
    system.SetForegroundWindow(window->GetHandle());
    EXPECT_TRUE(window->IsForeground());
    // Foreground is cleared so later tests start without one.
    system.SetForegroundWindow(nullptr);
}

TEST_F(WindowTest, PumpingDrainsTheQueueWithTheWindowServedAndNeverWaits)
{
    auto window = MakeWindow();
    RecordingWindowListener listener({os::kMsgChar}, 0);
    AddWindowListener(&listener);
    // The first pump runs before anything is posted. The second then handles both characters in
    // order, without waiting.
    window->PumpMessages();
    for (char16_t c : std::u16string_view(u"ab"))
        system.PostMessage(window->GetHandle(), os::kMsgChar, c, 0);
    window->PumpMessages();
    using Call = RecordingWindowListener::Call;
    EXPECT_EQ(listener.calls, (std::vector<Call>{{window.get(), os::kMsgChar, u'a', window.get()},
                                                 {window.get(), os::kMsgChar, u'b', window.get()}}));
    // The current window is cleared again when the pump returns.
    EXPECT_EQ(krWindow::GetCurrentWindow(), nullptr);
}

TEST_F(WindowTest, WithoutAServedWindowMessagesGetOnlyTheDefaultAnswer)
{
    auto window = MakeWindow();
    RecordingWindowListener listener({os::kMsgSize}, 5);
    AddWindowListener(&listener);
    system.SetDefaultResult(77);
    system.PostMessage(window->GetHandle(), os::kMsgSize, 0, 0);
    os::WindowMessage taken;
    // A message taken and dispatched outside PumpMessages finds no served window. The default
    // answers 77, and the listener is not called.
    ASSERT_TRUE(system.TakeMessage(taken));
    EXPECT_EQ(system.DispatchMessage(taken), 77);
    EXPECT_TRUE(listener.calls.empty());

    // A binding serves the window to a loop other than the pump.
    EXPECT_EQ(Send(*window, os::kMsgSize), 5);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(WindowTest, AWindowTheSystemCouldNotMakeIsInertButCounted)
{
    // When the system fails to create the window, the handle is null, yet the window is counted.
    // Show, centring, reading back, pumping and the foreground check each run without a handle.
    // Destroying it as the last window still unregisters the class.
    system.SetCreationFails(true);
    auto window = MakeWindow();
    EXPECT_EQ(window->GetHandle(), nullptr);
    EXPECT_EQ(krWindow::GetWindowCount(), 1);
    window->Show();
    window->CentreOnDesktop(640, 480);
    window->RefreshWindowRect();
    window->PumpMessages();
    EXPECT_FALSE(window->IsForeground());
    window.reset();
    EXPECT_FALSE(system.IsClassRegistered("krEngine Application"));
}

} // namespace
