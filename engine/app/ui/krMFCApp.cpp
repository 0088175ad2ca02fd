/*
 * Runs the current krMFCApp either in the caller's thread or on a worker thread, and keeps the
 * state both ways share: the current application, the stored arguments and a started event. A
 * worker start drains the event, arms loopEnded_ and onThread_, starts the thread and blocks until
 * InitInstance or the worker's exit guard sets the event. EndThreadLoop later waits on loopEnded_
 * for the worker's loop to finish.
 */
#include "engine/app/ui/krMFCApp.h"

#include "engine/core/base/krEvent.h"
#include "engine/core/base/krThread.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileWritePath.h"
#include "platform/os/Event.h"

namespace
{

// Each constructor sets this, so the last application made is current. A destructor clears it only
// if it still points at that application.
krMFCApp* currentApp = nullptr;

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

// Signalled once the application started on a worker thread has run its
// InitInstance; the starter waits for it.
krEvent& StartedEvent()
{
    static krEvent event(true);
    return event;
}

// Whether the calling thread's application has signalled its start.
thread_local bool startSignalled = false;

// Records the signal for this thread, so the worker's exit guard does not signal a second time.
void SignalStarted()
{
    startSignalled = true;
    StartedEvent().Set();
}

void RunApplication(krMFCApp& app)
{
    app.MakeCurrent();
    app.SetCommandLine(StoredProgramArguments());
    // A failing InitApplication returns without ExitInstance, while a failing InitInstance still
    // gets ExitInstance.
    if (!app.InitApplication()) return;
    if (!app.InitInstance())
    {
        app.ExitInstance();
        return;
    }
    app.Run();
}

int32_t ThreadBody(krThread* /*self*/, void* /*user*/)
{
    return MFCAppThreadMain();
}

} // namespace

krMFCApp::krMFCApp()
{
    currentApp = this;
}

krMFCApp::~krMFCApp()
{
    EndThreadLoop();
    if (currentApp == this) currentApp = nullptr;
}

bool krMFCApp::InitInstance()
{
    const bool started = startHook_ ? startHook_->OnInitInstance(*this) : true;
    SignalStarted();
    return started;
}

bool krMFCApp::OnIdle(int32_t count)
{
    return ui::Application::OnIdle(count);
}

void krMFCApp::SetRegistryKey(const std::string& /*key*/)
{
    std::string folder = krGetWritePath().ToUtf8();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    SetProfileFolder(folder);
}

krMFCApp* krMFCApp::Current()
{
    return currentApp;
}

void krMFCApp::SetCurrent(krMFCApp* app)
{
    currentApp = app;
}

void krMFCApp::EndThreadLoop()
{
    // The exchange lets only the first call after a worker start post the quit and wait. Later
    // calls, and applications never started on a worker, return at once.
    if (!onThread_.exchange(false)) return;
    PostQuitMessage(0);
    loopEnded_->Wait();
}

void StoreProgramArguments(std::vector<std::string> arguments)
{
    Arguments() = std::move(arguments);
}

const std::vector<std::string>& StoredProgramArguments()
{
    return Arguments();
}

void RunMissionEditor()
{
    if (krMFCApp* app = krMFCApp::Current()) RunApplication(*app);
}

void StartMFCAppThread()
{
    krMFCApp* app = krMFCApp::Current();
    if (!app) return;
    // A signal left by an application started in its caller's thread is not this one's.
    while (StartedEvent().TryWait())
    {
    }
    // Each start makes a fresh event. The worker copies the pointer before running, so a later
    // start that replaces loopEnded_ does not free the event this worker sets.
    app->loopEnded_ = std::make_shared<os::Event>(false);
    app->onThread_ = true;
    krThread thread;
    thread.Start(&ThreadBody, nullptr, 0.5f);
    if (!thread.IsStarted())
    {
        app->onThread_ = false;
        krConsoleHub::Printf("^1The application's thread cannot be started");
        return;
    }
    StartedEvent().Wait();
}

int32_t MFCAppThreadMain()
{
    startSignalled = false;
    krMFCApp* app = krMFCApp::Current();
    {
        // Whatever happens on the way, the starter goes on.
        struct StartGuard
        {
            ~StartGuard()
            {
                if (!startSignalled) SignalStarted();
            }
        } guard;
        if (!app) return 0;
        const std::shared_ptr<os::Event> ended = app->loopEnded_;
        RunApplication(*app);
        if (ended) ended->Set();
    }
    return 0;
}
