/*
 * Application holds the message loop, the window registry and the document templates. Run
 * alternates backend polling and drawing, idle work while no message waits, and pumping.
 * PumpMessage waits in the backend until a message arrives or quitting starts, PumpOnce takes one
 * message, and Dispatch offers it up the parent chain before the target window handles it. Windows
 * get ids when they register and give them up when they unregister. Commands pass along the main
 * window's route and then to the application. Its own handlers create, open and reopen recent
 * documents through the first template.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Services.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui
{
namespace
{

// Per thread, so each thread has at most one current application. The destructor clears it only if
// it still points at that application.
thread_local Application* currentApplication = nullptr;

} // namespace

Application::Application() : headless_(std::make_unique<HeadlessBackend>())
{
    // Starts on the headless backend; SetBackend can replace it, and null goes back to this one.
    backend_ = headless_.get();
    AddCommand(kIdFileNew, [this] { OnFileNew(); });
    AddCommand(kIdFileOpen, [this] { OnFileOpen(); });
    AddCommandRange(kIdFileMruFirst, kIdFileMruLast, [this](uint32_t id) { OnOpenRecentFile(id); });
    AddUpdateRange(kIdFileMruFirst, kIdFileMruLast,
                   [this](uint32_t id, CommandState& state)
                   { state.enabled = id - kIdFileMruFirst < recentFiles_.GetEntries().size(); });
    AddCommand(kIdAppExit, [this] { OnAppExit(); });
}

Application::~Application()
{
    // The windows belong to their makers; they only stop knowing this application.
    templates_.clear();
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::Current()
{
    return currentApplication;
}

void Application::MakeCurrent()
{
    currentApplication = this;
}

int32_t Application::Run()
{
    for (;;)
    {
        backend_->Poll(*this);
        backend_->Present(*this);
        // OnIdle is called with a rising count until it returns false, a message arrives or
        // quitting starts; the base version asks for one pass, at count 0.
        for (int32_t count = 0; !HasMessage() && !IsQuitting() && OnIdle(count); ++count)
        {
        }
        // PumpMessage waits for a message and handles one; the loop below drains the rest before
        // the next drawing pass.
        if (!PumpMessage()) return ExitInstance();
        while (PumpOnce())
        {
        }
        if (IsQuitting()) return ExitInstance();
    }
}

bool Application::OnIdle(int32_t count)
{
    return count == 0;
}

void Application::PostMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    queue_.Post({window, message, wParam, lParam});
}

void Application::PostQuitMessage(int32_t code)
{
    exitCode_ = code;
    // quitting_ is set at once, so the loops stop without reaching the posted message; PumpOnce
    // later takes that message without dispatching it.
    quitting_ = true;
    queue_.Post({kNoWindow, kWmQuit, uintptr_t(code), 0});
}

bool Application::PumpOnce()
{
    backend_->Poll(*this);
    const std::optional<Message> message = queue_.Take();
    if (!message) return false;
    // The quit message is taken off without dispatch and gives false while quitting, which ends
    // the drain loops.
    if (message->window == kNoWindow && message->message == kWmQuit) return !IsQuitting();
    Dispatch(*message);
    return true;
}

int32_t Application::PumpAll()
{
    int32_t handled = 0;
    while (!IsQuitting() && PumpOnce())
        ++handled;
    return handled;
}

bool Application::PumpMessage()
{
    while (!IsQuitting() && !HasMessage())
    {
        backend_->Wait(*this);
        backend_->Poll(*this);
    }
    if (IsQuitting()) return false;
    PumpOnce();
    return !IsQuitting();
}

void Application::Dispatch(const Message& message)
{
    // Messages for an unknown or already destroyed window are dropped.
    Window* target = FindWindow(message.window);
    if (!target) return;
    // The chain up to the top-level window may take the message first; each
    // step looks the window up again, since a handler may destroy it.
    for (WindowId id = message.window; id != kNoWindow;)
    {
        Window* window = FindWindow(id);
        if (!window) return;
        if (window->PreTranslateMessage(message)) return;
        id = window->GetParent() ? window->GetParent()->Id() : kNoWindow;
    }
    // Looked up once more, since a PreTranslateMessage that returned false may still have
    // destroyed the target.
    if (Window* window = FindWindow(message.window)) window->Dispatch(message);
}

void Application::RunModalLoop(const std::function<bool()>& ended)
{
    // ended is checked between every step, so a handler that ends the modal state stops the loop
    // before another message is taken. A quit ends it too, and quitting_ stays set for the outer
    // loop.
    while (!ended() && !IsQuitting())
    {
        backend_->Present(*this);
        // Drawing may have ended it (a backend's own user acts there).
        if (ended() || !PumpMessage()) break;
        while (!ended() && PumpOnce())
        {
        }
    }
}

WindowId Application::Register(Window& window)
{
    // Registered and external windows draw ids from the same counter, so the two kinds never share
    // an id.
    const WindowId id = nextId_++;
    windows_[id] = &window;
    // Only windows that have no parent when they register count as top-level.
    if (!window.GetParent()) topLevel_.push_back(id);
    return id;
}

void Application::Unregister(WindowId id)
{
    windows_.erase(id);
    std::erase(topLevel_, id);
    // The id is also forgotten by the queue and reported to the backend, and a main window with
    // this id is cleared.
    queue_.Forget(id);
    if (mainWindow_ && mainWindow_->Id() == id) mainWindow_ = nullptr;
    backend_->WindowDestroyed(id);
}

Window* Application::FindWindow(WindowId id) const
{
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second;
}

std::vector<Window*> Application::GetTopLevelWindows() const
{
    std::vector<Window*> windows;
    for (const WindowId id : topLevel_)
        if (Window* window = FindWindow(id)) windows.push_back(window);
    return windows;
}

WindowId Application::AddExternalWindow(const void* handle)
{
    // A handle already known keeps its id; the lookup is a linear scan of external_.
    if (const WindowId known = FindExternalWindow(handle); known != kNoWindow) return known;
    const WindowId id = nextId_++;
    external_[id] = handle;
    return id;
}

WindowId Application::FindExternalWindow(const void* handle) const
{
    for (const auto& [id, known] : external_)
        if (known == handle) return id;
    return kNoWindow;
}

const void* Application::GetExternalHandle(WindowId id) const
{
    const auto found = external_.find(id);
    return found == external_.end() ? nullptr : found->second;
}

WindowId Application::GetForegroundWindow() const
{
    return backend_->GetForegroundWindow(*this);
}

void Application::SetBackend(Backend* backend)
{
    backend_ = backend ? backend : headless_.get();
}

std::vector<CommandTarget*> Application::GetCommandRoute()
{
    std::vector<CommandTarget*> route;
    if (mainWindow_) route = mainWindow_->GetCommandRoute();
    // The application comes last, so everything on the main window's route gets a command before
    // the application's own handlers.
    route.push_back(static_cast<CommandTarget*>(this));
    return route;
}

bool Application::RouteCommand(uint32_t id)
{
    return ui::RouteCommand(GetCommandRoute(), id);
}

CommandState Application::GetCommandState(uint32_t id)
{
    return QueryRoute(GetCommandRoute(), id);
}

void Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    templates_.push_back(std::move(docTemplate));
}

Document* Application::OpenDocumentFile(const std::string& path)
{
    for (const auto& docTemplate : templates_)
        for (Document* document : docTemplate->GetDocuments())
            if (document->GetPathName() == path && !path.empty())
            {
                document->ActivateFirstView();
                return document;
            }
    // Only the first template opens files; null when there is no template, otherwise whatever that
    // template returns.
    return templates_.empty() ? nullptr : templates_.front()->OpenDocumentFile(&path);
}

void Application::OnFileNew()
{
    if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr);
}

void Application::OnFileOpen()
{
    if (templates_.empty()) return;
    FileRequest request = templates_.front()->GetFileRequest();
    request.owner = mainWindow_ ? mainWindow_->Id() : kNoWindow;
    // A cancelled choice does nothing.
    if (const std::optional<std::string> path = ChooseFile(request)) OpenDocumentFile(*path);
}

void Application::OnOpenRecentFile(uint32_t id)
{
    const std::vector<std::string>& entries = recentFiles_.GetEntries();
    const size_t index = id - kIdFileMruFirst;
    // The index is checked again here, because the command can arrive without going through the
    // update handler's gate.
    if (index >= entries.size()) return;
    // Copied, since Remove changes the list that the reference points into.
    const std::string path = entries[index];
    // A file that no longer opens leaves the list.
    if (!OpenDocumentFile(path)) recentFiles_.Remove(index);
}

void Application::OnAppExit()
{
    // Exit goes through the main window's close message, so its usual close handling runs; without
    // a main window nothing happens.
    if (mainWindow_) mainWindow_->SendMessage(kWmClose);
}

bool Application::SaveAllModified()
{
    for (const auto& docTemplate : templates_)
        for (Document* document : docTemplate->GetDocuments())
            if (!document->SaveModified()) return false;
    return true;
}

void Application::CloseAllDocuments()
{
    for (const auto& docTemplate : templates_)
        docTemplate->CloseAllDocuments();
}

void Application::LoadStdProfileSettings(int32_t count)
{
    recentFiles_.SetCapacity(count);
    // Without a profile folder nothing is loaded.
    if (!profileFolder_.empty()) recentFiles_.Load(profileFolder_ + "/Recent files.txt");
}

void Application::SaveStdProfileSettings()
{
    // With capacity 0 the file is left as it is.
    if (!profileFolder_.empty() && recentFiles_.GetCapacity() > 0)
        recentFiles_.Save(profileFolder_ + "/Recent files.txt");
}

void Application::AddToRecentFileList(const std::string& path)
{
    recentFiles_.Add(path);
    // Saved at once, so the file follows every addition.
    SaveStdProfileSettings();
}

bool Application::ProcessShellCommand()
{
    const auto file = std::find_if(arguments_.begin(), arguments_.end(),
                                   [](const std::string& argument) {
                                       // The first argument that is empty or starts with neither
                                       // '/' nor '-' is taken as the file; arguments starting with
                                       // '/' or '-' are passed over.
                                       return argument.empty() || (argument[0] != '/' && argument[0] != '-');
                                   });
    if (file == arguments_.end())
        RunCommand(kIdFileNew);
    else if (!OpenDocumentFile(*file))
        return false;
    // Returns false when no main window exists afterwards, even if the document opened.
    return mainWindow_ != nullptr;
}

} // namespace ui
