#pragma once
// The application: the windows of one thread and their message loop.
//
// Run alternates between handling the messages waiting in the queue and, while
// none waits, calling OnIdle with a count that starts at 0 after every message
// handled, until OnIdle answers false; then it waits for the next message. A
// posted quit ends the loop with its code. A modal dialog runs a nested loop
// that handles messages and draws, but never calls OnIdle.
//
// A backend (Backend.h) shows the windows and feeds the queue with what the
// user does; without one the application runs headless: it waits for posted
// messages only, and no user answers a modal. The application also keeps the
// document templates, the recent-file list and the command line it was given.
#include "platform/ui/Backend.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RecentFiles.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui
{

class Dialog;
class DocTemplate;
class Document;
class FrameWindow;
class Window;

class Application : public CommandTarget
{
public:
    Application();
    // Stops being the current application of the thread it was that of.
    ~Application() override;

    // The application of the calling thread's windows, or null.
    static Application* Current();
    // Makes this the calling thread's current application (the thread that
    // runs it): the windows made on the thread join it, the services ask its backend.
    void MakeCurrent();

    // Start-up and the loop; each returns what the loop needs.
    virtual bool InitApplication() { return true; }
    virtual bool InitInstance() { return true; }
    virtual int32_t Run();
    // The base updates the enable states the backend shows at count 0 and
    // answers true for it, false for later counts.
    virtual bool OnIdle(int32_t count);
    // What Run returns: the quit code.
    virtual int32_t ExitInstance() { return exitCode_; }

    // Any thread may post; kNoWindow is the application itself.
    void PostMessage(WindowId window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Ends Run (and every nested loop) with the code.
    void PostQuitMessage(int32_t code);
    bool IsQuitting() const { return quitting_.load(); }
    int32_t GetExitCode() const { return exitCode_; }
    // Takes what the backend gathered and handles one waiting message; false
    // when none waited. Never waits.
    bool PumpOnce();
    // Handles every waiting message; how many.
    int32_t PumpAll();
    // Waits for a message (the backend's wait) and handles it; false when the
    // application quits.
    bool PumpMessage();
    bool HasMessage() const { return !queue_.IsEmpty(); }
    MessageQueue& GetQueue() { return queue_; }
    // Handles a message taken from the queue: the target window's
    // PreTranslateMessage chain first, then the window.
    void Dispatch(const Message& message);

    // A nested loop for a modal window or box: handles messages and draws
    // until `ended` holds or the application quits.
    void RunModalLoop(const std::function<bool()>& ended);
    // The modal dialogs open now, innermost last.
    const std::vector<Dialog*>& GetModalStack() const { return modalStack_; }

    // Windows.
    WindowId Register(Window& window);
    void Unregister(WindowId id);
    Window* FindWindow(WindowId id) const;
    // Top-level windows in the order they were made.
    std::vector<Window*> GetTopLevelWindows() const;
    // A window of another layer (the engine's), known by an opaque handle: it
    // can be posted to and be the foreground window, but has no handlers.
    WindowId AddExternalWindow(const void* handle);
    const void* GetExternalHandle(WindowId id) const;
    // The id of a window added with that handle; kNoWindow for others.
    WindowId FindExternalWindow(const void* handle) const;
    // The window that takes the user's keyboard input now (the backend knows).
    WindowId GetForegroundWindow() const;

    // The name the application's boxes carry.
    void SetAppName(std::string name) { appName_ = std::move(name); }
    const std::string& GetAppName() const { return appName_; }

    FrameWindow* GetMainWindow() const { return mainWindow_; }
    void SetMainWindow(FrameWindow* frame) { mainWindow_ = frame; }

    // The backend; null goes back to headless. The caller keeps it.
    void SetBackend(Backend* backend);
    Backend& GetBackend() const { return *backend_; }

    // Commands: along the route of the main frame (active view, document,
    // child frame, main frame), then this application.
    std::vector<CommandTarget*> GetCommandRoute();
    // Runs the command along the route; false when nothing knows it.
    bool RouteCommand(uint32_t id);
    CommandState GetCommandState(uint32_t id);

    // Documents.
    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& GetDocTemplates() const { return templates_; }
    // An open document of that path is activated; else the first template opens it.
    virtual Document* OpenDocumentFile(const std::string& path);
    void OnFileNew();
    void OnFileOpen();
    // Closes every document (asking to save those modified); false when the user cancels.
    bool SaveAllModified();
    void CloseAllDocuments();

    // The profile: where the recent-file list is kept ("Recent files.txt").
    void SetProfileFolder(const std::string& folder) { profileFolder_ = folder; }
    // Reads the recent-file list of at most `count` entries.
    void LoadStdProfileSettings(int32_t count);
    // Writes it; what the application's end does.
    void SaveStdProfileSettings();
    RecentFiles& GetRecentFiles() { return recentFiles_; }
    void AddToRecentFileList(const std::string& path);

    // The program's arguments, as its entry stored them.
    void SetCommandLine(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    const std::vector<std::string>& GetCommandLine() const { return arguments_; }
    // No argument: a new document; the first argument not starting with '/'
    // or '-': open it. False when that fails or no main window exists after.
    bool ProcessShellCommand();

private:
    void OnOpenRecentFile(uint32_t id);
    void OnAppExit();

    MessageQueue queue_;
    std::atomic<bool> quitting_{false};
    std::atomic<int32_t> exitCode_{0};
    Backend* backend_;
    std::unique_ptr<Backend> headless_;
    std::map<WindowId, Window*> windows_;
    std::map<WindowId, const void*> external_;
    std::vector<WindowId> topLevel_;
    WindowId nextId_ = 1;
    FrameWindow* mainWindow_ = nullptr;
    std::vector<Dialog*> modalStack_;
    std::vector<std::unique_ptr<DocTemplate>> templates_;
    std::string profileFolder_;
    RecentFiles recentFiles_;
    std::vector<std::string> arguments_;
    std::string appName_;

    friend class Dialog;
};

} // namespace ui
