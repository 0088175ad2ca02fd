/*
 * Exercises the scripted window system double: class registration and its lifetime, window
 * creation, the posted-message queue, dropped-file handles, the cursor count, the foreground
 * window and the last image a window showed. The fixture registers the "Test" class with
 * RecordingProcedure before each test, and Create makes a window of a given class with one fixed
 * rectangle. Messages are checked through ReceivedMessages() and the list PumpAll returns.
 */
#include "platform/window/WindowConstants.h"
#include "tests/platform/window/WindowTestProcedure.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"

#include <gtest/gtest.h>

namespace
{

using Messages = std::vector<ReceivedMessage>;

class WindowSystemTest : public ::testing::Test
{
protected:
    // Every test begins with "Test" registered, so registering it again is refused in the first
    // test.
    WindowSystemTest() { system.RegisterWindowClass({"Test", 0, RecordingProcedure}); }

    std::unique_ptr<os::Window> Create(const char* className = "Test")
    {
        os::WindowCreateInfo info;
        info.className = className;
        info.title = "t";
        info.rect = {10, 20, 330, 260};
        return system.CreateWindow(info);
    }

    os::ScriptedWindowSystem system;
};

TEST_F(WindowSystemTest, ClassesAreUniqueAndStayWhileTheirWindowsLive)
{
    EXPECT_FALSE(system.RegisterWindowClass({"Test", 0, RecordingProcedure}));
    // A class without a procedure is refused, and a window of an unregistered class is not made.
    EXPECT_FALSE(system.RegisterWindowClass({"NoProcedure", 0, nullptr}));
    EXPECT_EQ(Create("Unknown"), nullptr);

    auto window = Create();
    ASSERT_NE(window, nullptr);
    // A class stays while a window of it lives; once that window is gone it can be unregistered a
    // single time.
    EXPECT_FALSE(system.UnregisterWindowClass("Test"));
    window.reset();
    EXPECT_TRUE(system.UnregisterWindowClass("Test"));
    EXPECT_FALSE(system.IsClassRegistered("Test"));
    EXPECT_FALSE(system.UnregisterWindowClass("Test"));
}

TEST_F(WindowSystemTest, CreationSendsCreateToTheClassProcedureAndLeavesTheWindowHidden)
{
    // The received list is shared, so it is cleared to hold only what this creation sends.
    ReceivedMessages().clear();
    auto window = Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ReceivedMessages(), (Messages{{window.get(), os::kMsgCreate, 0, 0}}));
    EXPECT_FALSE(system.GetLastWindow()->IsShown());
    EXPECT_EQ(window->GetRect(), (os::WindowRect{10, 20, 330, 260}));

    // With creation set to fail, Create returns null even for a registered class.
    system.SetCreationFails(true);
    EXPECT_EQ(Create(), nullptr);
}

TEST_F(WindowSystemTest, EveryWindowOfAClassShowsItsLargeIcon)
{
    os::WindowClass withIcon{"Icon", 0, RecordingProcedure};
    // A 2 x 1 large icon and a 1 x 1 small icon; each window of the class shows the large one.
    withIcon.largeIcon = {2, 1, {0xFF102030u, 0x00405060u}};
    withIcon.smallIcon = {1, 1, {0xFF000000u}};
    ASSERT_TRUE(system.RegisterWindowClass(withIcon));
    for (int i = 0; i < 2; ++i)
    {
        auto window = Create("Icon");
        ASSERT_NE(window, nullptr);
        const os::WindowIcon& icon = system.GetLastWindow()->GetIcon();
        EXPECT_EQ(icon.width, 2);
        EXPECT_EQ(icon.pixels, withIcon.largeIcon.pixels);
    }
    // Without one the system's default stays.
    auto plain = Create();
    EXPECT_TRUE(system.GetLastWindow()->GetIcon().IsEmpty());
}

TEST_F(WindowSystemTest, MessagesArriveInOrderAndDieWithTheirWindow)
{
    auto first = Create();
    auto second = Create();
    system.PostMessage(first.get(), os::kMsgSize, 1, 2);
    system.PostMessage(second.get(), os::kMsgClose, 0, 0);
    // A message posted to no window belongs to the thread.
    system.PostMessage(nullptr, os::kMsgQuit, 0, 0);
    system.PostMessage(first.get(), os::kMsgMove, 3, 4);

    os::WindowMessage taken;
    ASSERT_TRUE(system.TakeMessage(taken));
    // DispatchMessage returns what the procedure returns, here kMsgSize plus wParam 1.
    EXPECT_EQ(system.DispatchMessage(taken), intptr_t(os::kMsgSize) + 1);
    // Destroying first drops its queued move, and the thread's quit reaches no procedure, so
    // second's close is the only message left delivered.
    first.reset();
    // Messages for the thread reach no procedure.
    EXPECT_EQ(PumpAll(system), (Messages{{second.get(), os::kMsgClose, 0, 0}}));
    // After PumpAll the queue is empty, the quit message included.
    EXPECT_FALSE(system.TakeMessage(taken));
}

TEST_F(WindowSystemTest, DropsReachOnlyAcceptingWindowsAndHandlesAreCheckedNumbers)
{
    auto window = Create();
    // A window that does not accept files gets no drop message.
    system.PostDroppedFiles(window.get(), {"/a"});
    EXPECT_TRUE(PumpAll(system).empty());

    window->AcceptFiles(true);
    system.PostDroppedFiles(window.get(), {"/tmp/one.krMenu", "/tmp/two"});
    const Messages received = PumpAll(system);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, os::kMsgDropFiles);
    const os::DropHandle drop = received[0].wParam;
    os::DroppedFiles& drops = system.GetDroppedFiles();
    EXPECT_EQ(drops.Count(drop), 2u);
    EXPECT_EQ(drops.Path(drop, 1), "/tmp/two");
    // An index past the last gives an empty path, and a handle never issued counts no files.
    EXPECT_EQ(drops.Path(drop, 2), "");
    EXPECT_EQ(drops.Count(drop + 1), 0u);
    drops.Finish(drop);
    EXPECT_EQ(drops.Count(drop), 0u);
    // Finishing a set a second time is allowed.
    drops.Finish(drop);

    // Sets nobody finished go with their window.
    system.PostDroppedFiles(window.get(), {"/x"});
    window.reset();
    EXPECT_EQ(drops.OpenCount(), 0u);
}

TEST_F(WindowSystemTest, TheCursorShowsWhileItsCountIsNotNegative)
{
    EXPECT_TRUE(system.IsCursorShown());
    // ShowCursor returns the new count: from 0, hiding gives -1 and -2, and showing gives -1,
    // still hidden, then 0, shown again.
    EXPECT_EQ(system.ShowCursor(false), -1);
    EXPECT_FALSE(system.IsCursorShown());
    EXPECT_EQ(system.ShowCursor(false), -2);
    EXPECT_EQ(system.ShowCursor(true), -1);
    EXPECT_FALSE(system.IsCursorShown());
    EXPECT_EQ(system.ShowCursor(true), 0);
    EXPECT_TRUE(system.IsCursorShown());
}

TEST_F(WindowSystemTest, TheForegroundWindowIsTheOneTheSystemNames)
{
    auto first = Create();
    auto second = Create();
    system.SetForegroundWindow(second.get());
    EXPECT_FALSE(first->IsForeground());
    EXPECT_TRUE(second->IsForeground());
    system.SetForegroundWindow(nullptr);
}

} // namespace

TEST_F(WindowSystemTest, TheScriptedWindowKeepsTheLastImageShown)
{
    auto window = Create();
    auto* scripted = system.GetLastWindow();
    const uint32_t rows[2][3] = {{1, 2, 99}, {3, 4, 99}};
    // A null pixel pointer or a width of 0 is refused and not counted as a show.
    EXPECT_FALSE(window->ShowImage({nullptr, 2, 2, 12}));
    EXPECT_FALSE(window->ShowImage({reinterpret_cast<const uint8_t*>(rows), 0, 2, 12}));
    EXPECT_EQ(scripted->GetShowCount(), 0);

    // With stride 12 and width 2 the third word of each row (99) is padding, so the kept pixels
    // are 1, 2, 3, 4 and the show count becomes 1.
    ASSERT_TRUE(window->ShowImage({reinterpret_cast<const uint8_t*>(rows), 2, 2, 12}));
    EXPECT_EQ(scripted->GetShownWidth(), 2);
    EXPECT_EQ(scripted->GetShownHeight(), 2);
    EXPECT_EQ(scripted->GetShownPixels(), (std::vector<uint32_t>{1, 2, 3, 4}))
        << "rows without their padding";
    EXPECT_EQ(scripted->GetShowCount(), 1);
}
