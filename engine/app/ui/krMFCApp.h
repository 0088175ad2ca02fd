#pragma once
// The program's UI applications: the mission editor and, in a run without a
// window, the debug console both run as a krMFCApp on the UI layer. An
// application is started one of two ways: in the calling thread until its
// loop ends (RunMissionEditor, from the console command missioneditor), or on
// a worker thread of its own (StartMFCAppThread), where the caller waits only
// until the application's InitInstance has run.
//
// The start hook creates the application's windows. InitInstance signals the
// started event whatever the hook answers, and the worker signals it on its
// way out in any case, so a failing start never leaves its caller waiting.
#include "platform/ui/Application.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace os
{
class Event;
}

class krMFCApp;

class krMFCAppStartHook
{
public:
    virtual ~krMFCAppStartHook() = default;
    // Creates the application's windows; false fails the start.
    virtual bool OnInitInstance(krMFCApp& app) = 0;
};

class krMFCApp : public ui::Application
{
public:
    // Becomes the current application; New (0xE100) and Open (0xE101) are the
    // framework's own.
    krMFCApp();
    // Ends a loop that still runs on its worker thread first.
    ~krMFCApp() override;

    // The hook's answer (true without a hook); the started event is signalled either way.
    bool InitInstance() override;
    bool OnIdle(int32_t count) override;

    void SetStartHook(krMFCAppStartHook* hook) { startHook_ = hook; }
    krMFCAppStartHook* GetStartHook() const { return startHook_; }

    // The registry key of the desktop system: here the profile (the recent
    // files) goes to the program's write folder.
    void SetRegistryKey(const std::string& key);

    // The application the start operations run; null until one is made.
    static krMFCApp* Current();
    static void SetCurrent(krMFCApp* app);

    // Asks a loop running on a worker thread to end and waits until it has;
    // nothing for an application not started that way.
    void EndThreadLoop();

private:
    friend void StartMFCAppThread();
    friend int32_t MFCAppThreadMain();

    krMFCAppStartHook* startHook_ = nullptr;
    std::shared_ptr<os::Event> loopEnded_; // shared with the worker, which sets it last
    std::atomic<bool> onThread_{false};
};

// What the program's entry got as its arguments, stored before anything else
// runs; the start operations hand them to the application.
void StoreProgramArguments(std::vector<std::string> arguments);
const std::vector<std::string>& StoredProgramArguments();

// Runs the current application in the calling thread: its arguments, then
// InitApplication, InitInstance and, when that succeeds, its loop. Returns when
// the loop ends (at once when InitInstance fails or no application exists).
void RunMissionEditor();
// Starts the current application on a worker thread (priority 0.5) and waits
// until its InitInstance has run, then lets the thread go on by itself.
void StartMFCAppThread();
// The worker's body: RunMissionEditor's steps; 0 when the loop ends.
int32_t MFCAppThreadMain();
