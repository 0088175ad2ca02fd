// The application's loop: posted messages, idle passes with their count, quit,
// the pre-translation chain, modal loops and foreground windows.
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// Records every message it is given; a parent may keep its children's keys.
class RecordingWindow : public ui::Window
{
public:
    std::vector<uint32_t> messages;
    bool takeKeys = false;

    bool PreTranslateMessage(const ui::Message& message) override
    {
        if (!takeKeys || message.message != ui::kWmKeyDown) return false;
        messages.push_back(0xFFFF);
        return true;
    }

protected:
    intptr_t WindowProc(const ui::Message& message) override
    {
        messages.push_back(message.message);
        return ui::Window::WindowProc(message);
    }
};

class IdleApp : public ui::Application
{
public:
    std::vector<int32_t> counts;
    RecordingWindow* window = nullptr;

    bool OnIdle(int32_t count) override
    {
        counts.push_back(count);
        if (counts.size() == 2) window->PostMessage(ui::kWmUser + 1);
        if (counts.size() == 4) PostQuitMessage(7);
        return true;
    }
};

TEST(UiApplication, RunIdlesWithACountThatRestartsAfterEachMessageAndEndsWithTheQuitCode)
{
    IdleApp app;
    app.MakeCurrent();
    RecordingWindow window;
    ASSERT_TRUE(window.CreateWindow({}));
    app.window = &window;
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.counts, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(window.messages, (std::vector<uint32_t>{ui::kWmUser + 1}));
}

// Headless, the loop waits for a post; any thread may post.
TEST(UiApplication, AQuitPostedFromAnotherThreadEndsALoopThatWaits)
{
    ui::Application app;
    app.MakeCurrent();
    std::thread poster([&app] { app.PostQuitMessage(3); });
    EXPECT_EQ(app.Run(), 3);
    poster.join();
}

TEST(UiApplication, MessagesGoInOrderThroughTheParentsPreTranslationToTheirWindow)
{
    ui::Application app;
    app.MakeCurrent();
    RecordingWindow parent;
    RecordingWindow child;
    ASSERT_TRUE(parent.CreateWindow({}));
    ui::WindowCreate inParent;
    inParent.parent = &parent;
    ASSERT_TRUE(child.CreateWindow(inParent));
    parent.takeKeys = true;
    child.PostMessage(ui::kWmLButtonDown);
    child.PostMessage(ui::kWmKeyDown, ui::kVkDelete);
    child.PostMessage(ui::kWmLButtonUp);
    // A window that goes loses what was posted to it.
    RecordingWindow gone;
    ASSERT_TRUE(gone.CreateWindow({}));
    gone.PostMessage(ui::kWmUser);
    gone.DestroyWindow();
    EXPECT_EQ(app.PumpAll(), 3);
    EXPECT_EQ(child.messages, (std::vector<uint32_t>{ui::kWmLButtonDown, ui::kWmLButtonUp}));
    EXPECT_EQ(parent.messages, (std::vector<uint32_t>{0xFFFF}));
    EXPECT_TRUE(gone.messages.empty());
    EXPECT_FALSE(app.PumpOnce());
}

TEST(UiApplication, DestroyingAWindowDestroysItsChildrenAndForgetsTheirIds)
{
    ui::Application app;
    app.MakeCurrent();
    RecordingWindow parent;
    RecordingWindow child;
    ASSERT_TRUE(parent.CreateWindow({}));
    ASSERT_TRUE(child.CreateWindow({&parent, ui::kNoWindow, "child", {}, 0, 7}));
    EXPECT_EQ(parent.FindChild(7), &child);
    const ui::WindowId childId = child.Id();
    parent.DestroyWindow();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(app.FindWindow(childId), nullptr);
    EXPECT_TRUE(app.GetTopLevelWindows().empty());
}

// A backend of its own whose user acts once a pass: each pass of a nested
// loop draws once; the third pass closes the dialog with Enter.
class PassCountingBackend : public ui::Backend
{
public:
    ui::Dialog* dialog = nullptr;
    int32_t passes = 0;

    void Present(ui::Application& app) override
    {
        ++passes;
        app.PostMessage(dialog->Id(), ui::kWmKeyDown, passes == 3 ? ui::kVkReturn : ui::kVkShift);
    }
};

class CountingIdleApp : public ui::Application
{
public:
    int32_t idles = 0;
    bool OnIdle(int32_t count) override
    {
        ++idles;
        return ui::Application::OnIdle(count);
    }
};

TEST(UiApplication, AModalLoopDrawsAndHandlesMessagesButNeverIdles)
{
    CountingIdleApp app;
    app.MakeCurrent();
    PassCountingBackend backend;
    app.SetBackend(&backend);
    ui::Dialog dialog(
        {0, "Modal", {100, 50}, {{ui::kIdOk, ui::ControlKind::PushButton, "OK", {0, 0}, {40, 14}}}});
    backend.dialog = &dialog;
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(backend.passes, 3);
    EXPECT_EQ(app.idles, 0);
    EXPECT_FALSE(dialog.IsCreated());
    app.SetBackend(nullptr);
    // Headless, nobody answers: the user closes it at once.
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
}

TEST(UiApplication, TheForegroundWindowMayBeAnotherLayersWindow)
{
    ui::Application app;
    UiTestDriver driver(app);
    int engineWindow = 0;
    const ui::WindowId id = app.AddExternalWindow(&engineWindow);
    EXPECT_EQ(app.AddExternalWindow(&engineWindow), id);
    EXPECT_EQ(app.GetExternalHandle(id), &engineWindow);
    EXPECT_EQ(app.GetForegroundWindow(), ui::kNoWindow);
    driver.SetForeground(id);
    EXPECT_EQ(app.GetForegroundWindow(), id);
    // Posting to it only wakes the loop.
    app.PostMessage(id, ui::kWmUser);
    EXPECT_EQ(app.PumpAll(), 1);
}

} // namespace
