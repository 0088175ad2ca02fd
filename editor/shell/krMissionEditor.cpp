/*
 * Runs the mission editor as an application beside the game. The constructor takes an editor
 * engine. InitInstance picks a backend, mounts a folder if none is mounted, loads the frame and
 * opens the first mission. OnIdle then drives the game one frame per idle pass while a game window
 * is in front. The backend comes from a replaceable maker; failing that, a headless one that only
 * pumps OS messages is used. Run brackets the loop with loopRunning_, which OpenInMissionEditor
 * checks before it opens a dropped file.
 */
#include "editor/shell/krMissionEditor.h"

#include "editor/krEditorGame.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorEngine.h"
#include "editor/shell/krEditorResources.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/window/krWindow.h"
#include "engine/core/base/krString.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "game/base/krRunningGame.h"
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <utility>

namespace
{

// A plain argument is the game's own ("ForcePath=1", "Server.cfg"): only a
// mission file is opened, and without one a new mission starts.
std::vector<std::string> MissionArguments(const std::vector<std::string>& arguments)
{
    // Only the first argument ending in ".krScript" survives; with none the list is empty, and
    // ProcessShellCommand then starts a new mission.
    for (const std::string& argument : arguments)
        if (krString::FromUtf8(argument.c_str()).EndsWithW(u".krScript")) return {argument};
    return {};
}

// The working folder, for a program that mounted nothing; it stays mounted.
void MountWorkingFolderWhenNothingIs()
{
    {
        // The reading guard lives only for the check, so it is released before MountLast changes
        // the list.
        krMountListReading reading;
        if (!krFileSystem::GetMounts().empty()) return;
    }
    // Static, so the folder object outlives this call while it stays mounted.
    static krFolderFS workingFolder(krString{});
    krFileSystem::MountLast(&workingFolder);
}

bool OpenDroppedMission(const krString& path)
{
    return OpenInMissionEditor(path) != 0;
}

std::unique_ptr<ui::Backend> EditorWindowBeside(const void* gameWindow)
{
    // Without a game window the maker yields null, and InitInstance then keeps the headless
    // backend.
    if (!gameWindow) return nullptr;
    ui::ImGuiBackendOptions options;
    options.makeWindow = true;
    options.title = "RelationalEditor";
    const krProperty& graphics = krVariables.Get(u"GraphicsBackend");
    // The "GraphicsBackend" variable, when present, picks the window's graphics; otherwise the
    // options' default stays.
    if (graphics.IsPresent()) options.graphics = graphics.GetValue().ToUtf8();
    std::string why;
    std::unique_ptr<ui::ImGuiBackend> backend = ui::ImGuiBackend::Create(options, why);
    // On failure the reason is printed and null is returned, so InitInstance falls back to
    // krGameWindowForeground.
    if (!backend) krConsoleHub::Printf("^1The editor's window cannot be shown: %s", why.c_str());
    return backend;
}

// Without a window of its own the editor shows nothing, but the game still
// runs while its window is the one in front, and gets its window's messages.
class krGameWindowForeground : public ui::HeadlessBackend
{
public:
    void Poll(ui::Application& /*app*/) override
    {
        os::WindowSystem& system = os::GetWindowSystem();
        os::WindowMessage message;
        // Drains every waiting OS message in each poll, so the game's window keeps receiving its
        // messages.
        while (system.TakeMessage(message))
            system.DispatchMessage(message);
    }
    ui::WindowId GetForegroundWindow(const ui::Application& app) const override
    {
        // Maps the OS foreground window to the application's id for it, which OnIdle compares with
        // EditorGameWindows.
        return app.FindExternalWindow(os::GetWindowSystem().GetForegroundWindow());
    }
};

krEditorBackendMaker& BackendMaker()
{
    static krEditorBackendMaker maker = &EditorWindowBeside;
    return maker;
}

} // namespace

void SetEditorBackendMaker(krEditorBackendMaker maker)
{
    // An empty maker restores the default one rather than leaving none.
    BackendMaker() = maker ? std::move(maker) : krEditorBackendMaker(&EditorWindowBeside);
}

krMissionEditor::krMissionEditor(krEngine& engine) : krMissionEditor(MakeEditorEngine(engine)) {}

krMissionEditor::krMissionEditor(std::unique_ptr<krEditorEngine> engine) : engine_(std::move(engine)) {}

// The windows listed were this application's, and so is the palette's. The
// game may end while the editor's windows are still open.
krMissionEditor::~krMissionEditor()
{
    // Documents close before the frame is destroyed, and the backend is detached only at the end,
    // after the windows it shows.
    CloseAllDocuments();
    if (ui::FrameWindow* frame = GetMainWindow()) frame->DestroyWindow();
    EditorGameWindows().clear();
    CToolPaletteDlg& palette = CToolPaletteDlg::The();
    // The palette is a shared instance: it is released only when this application created it.
    if (palette.IsCreated() && &palette.GetApplication() == this) palette.ForgetWindow();
    if (backend_) SetBackend(nullptr);
}

bool krMissionEditor::InitInstance()
{
    // Only a headless backend is replaced; a backend set before InitInstance is kept.
    if (dynamic_cast<ui::HeadlessBackend*>(&GetBackend()))
    {
        backend_ = BackendMaker()(engine_->GetWindowHandle());
        // With a game window but no backend from the maker, the foreground-only backend still lets
        // the game run.
        if (!backend_ && engine_->GetWindowHandle()) backend_ = std::make_unique<krGameWindowForeground>();
        if (backend_) SetBackend(backend_.get());
    }
    SetRegistryKey(krAppSettings::Global().applicationName.ToUtf8());
    if (const void* handle = engine_->GetWindowHandle())
        EditorGameWindows().push_back(AddExternalWindow(handle));
    // Mounting happens before any document is opened.
    MountWorkingFolderWhenNothingIs();
    LoadStdProfileSettings(4);
    AddDocTemplate(MakeMissionDocTemplate());

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(EditorFrameResources(), ui::kWsOverlappedWindow | editor_res::kFwsAddToTitle))
    {
        // The frame is not yet the main window, so it is deleted here.
        delete frame;
        return false;
    }
    SetMainWindow(frame);

    if (krRunningGame* game = CurrentGameLayerOrNull())
    {
        // The game's own mission; a game that has none opens nothing.
        OpenDocumentFile(game->GetMissionPath().ToUtf8());
    }
    else
    {
        // The game's own arguments are dropped, so the shell command sees only a mission file or
        // nothing.
        SetCommandLine(MissionArguments(GetCommandLine()));
        if (!ProcessShellCommand()) return false;
    }
    // Registered after the first mission opens; OpenInMissionEditor still refuses until Run sets
    // loopRunning_.
    krWindow::SetMissionEditorOpener(&OpenDroppedMission);
    frame->Show(true);
    return true;
}

bool krMissionEditor::OnIdle(int32_t count)
{
    if (!engine_->GetWindowHandle())
    {
        // Once the game window is gone, the editor idles on while its main frame exists; after
        // that the program ends with 255.
        if (GetMainWindow() && GetMainWindow()->IsCreated()) return krMFCApp::OnIdle(count);
        engine_->EndProgram(255);
        PostQuitMessage(255);
        return false;
    }
    if (!engine_->IsRunning())
    {
        // A stopped game asks the loop to quit with 0 while this pass still idles.
        PostQuitMessage(0);
        return krMFCApp::OnIdle(count);
    }
    const std::vector<ui::WindowId>& gameWindows = EditorGameWindows();
    const ui::WindowId foreground = GetForegroundWindow();
    // Only when the foreground window is one of the game's does the engine get a frame, with
    // sound.
    if (std::find(gameWindows.begin(), gameWindows.end(), foreground) != gameWindows.end())
    {
        engine_->SetMasterVolume(1.0f);
        engine_->Frame();
    }
    else
    {
        // Away from the game, the sound is muted and the frame timer restarted, so the next frame
        // does not count the time away; the pass waits up to kAwayWaitSeconds (0.05 s) for a
        // message.
        engine_->SetMasterVolume(0.0f);
        engine_->RestartFrameTimer();
        if (!HasMessage()) GetQueue().WaitForMessage(kAwayWaitSeconds);
    }
    if (!gameWindows.empty()) PostMessage(gameWindows.front(), ui::kWmUser);
    return krMFCApp::OnIdle(count);
}

int32_t krMissionEditor::Run()
{
    loopRunning_ = true;
    const int32_t code = krMFCApp::Run();
    loopRunning_ = false;
    return code;
}

int32_t OpenInMissionEditor(const krString& path)
{
    auto* editor = dynamic_cast<krMissionEditor*>(krMFCApp::Current());
    // Returns 0 when the current application is not a krMissionEditor, or its loop has not started
    // or has ended.
    if (!editor || !editor->IsLoopRunning()) return 0;
    editor->OpenDocumentFile(path.ToUtf8());
    return 1;
}
