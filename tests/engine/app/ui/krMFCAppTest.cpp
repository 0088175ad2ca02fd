// The program's UI application and its two starts: in the calling thread, and
// on a worker thread whose start the caller waits for.
#include "engine/app/ui/krMFCApp.h"
#include "platform/os/Event.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

class Hook : public krMFCAppStartHook
{
public:
    explicit Hook(std::function<bool(krMFCApp&)> body) : body_(std::move(body)) {}
    bool OnInitInstance(krMFCApp& app) override
    {
        ++calls;
        thread = std::this_thread::get_id();
        return body_(app);
    }

    int32_t calls = 0;
    std::thread::id thread;

private:
    std::function<bool(krMFCApp&)> body_;
};

// Tells the test when a message reached it.
class SignallingWindow : public ui::Window
{
public:
    os::Event arrived{false};
    std::thread::id thread;

protected:
    intptr_t WindowProc(const ui::Message& message) override
    {
        if (message.message == ui::kWmUser)
        {
            thread = std::this_thread::get_id();
            arrived.Set();
        }
        return 0;
    }
};

TEST(krMFCApp, AFailingStartHookStillLetsStartMFCAppThreadReturn)
{
    Hook hook([](krMFCApp&) { return false; });
    krMFCApp app;
    EXPECT_EQ(krMFCApp::Current(), &app);
    app.SetStartHook(&hook);
    StartMFCAppThread();
    EXPECT_EQ(hook.calls, 1);
    EXPECT_NE(hook.thread, std::this_thread::get_id());
    app.EndThreadLoop();
}

TEST(krMFCApp, TheLoopStartedOnItsThreadHandlesWhatIsPostedUntilItIsEnded)
{
    krMFCApp app;
    SignallingWindow window; // made on the worker, gone before the application
    Hook hook([&window](krMFCApp&) { return window.CreateWindow({}); });
    app.SetStartHook(&hook);
    StartMFCAppThread();
    // The hook has run: its window exists.
    ASSERT_TRUE(window.IsCreated());
    app.PostMessage(window.Id(), ui::kWmUser);
    EXPECT_TRUE(window.arrived.WaitFor(60.0));
    EXPECT_EQ(window.thread, hook.thread);
    app.EndThreadLoop();
    EXPECT_TRUE(app.IsQuitting());
}

TEST(krMFCApp, RunMissionEditorRunsInTheCallingThreadWithTheStoredArguments)
{
    StoreProgramArguments({"Missions\\Race.krScript", "RESX=640"});
    std::vector<std::string> arguments;
    Hook hook(
        [&arguments](krMFCApp& app)
        {
            arguments = app.GetCommandLine();
            app.PostQuitMessage(0);
            return true;
        });
    krMFCApp app;
    app.SetStartHook(&hook);
    RunMissionEditor();
    StoreProgramArguments({});
    EXPECT_EQ(hook.thread, std::this_thread::get_id());
    EXPECT_EQ(arguments, (std::vector<std::string>{"Missions\\Race.krScript", "RESX=640"}));
    EXPECT_TRUE(app.IsQuitting());

    // A start that fails never enters the loop, which would wait for a message here.
    Hook failing([](krMFCApp&) { return false; });
    krMFCApp second;
    second.SetStartHook(&failing);
    RunMissionEditor();
    EXPECT_EQ(failing.calls, 1);
}

TEST(krMFCApp, WithoutACurrentApplicationNeitherStartDoesAnything)
{
    {
        krMFCApp gone;
    }
    EXPECT_EQ(krMFCApp::Current(), nullptr);
    RunMissionEditor();
    StartMFCAppThread();
}

} // namespace
