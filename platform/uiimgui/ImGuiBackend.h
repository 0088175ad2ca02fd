#pragma once
// The interactive backend: Dear ImGui inside the program's own loop. Each pass
// takes the window layer's messages (those of other windows, the engine's,
// go on to their own procedures), builds one ImGui frame from the
// application's windows and draws it through the graphics layer's device into
// the backend's window, or, without one, into a back buffer that is read back.
//
// The main frame fills the window with its menu bar, tool bar and status bar
// (from its tables); child frames are ImGui windows whose views' canvases are
// replayed into their draw lists; dialogs are ImGui windows with their
// controls placed from their templates; a modal dialog, a message box, the
// colour and file choosers and Print Preview are modal pop-ups over
// everything, each in the application's nested loop, which keeps drawing.
// What the user does in a frame is posted to the application and handled
// after the frame.
#include "platform/gfx/Device.h"
#include "platform/gfx/Factory.h"
#include "platform/ui/Backend.h"
#include "platform/uiimgui/DrawDataRecord.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ImGuiContext;

namespace os
{
class Window;
class WindowSystem;
} // namespace os

namespace ui
{

class Application;
class Dialog;
class ImGuiRenderer;
class Window;

struct ImGuiBackendOptions
{
    // Frames show in this window (the backend makes its own when null and
    // makeWindow is set); without a window they are only read back.
    os::Window* window = nullptr;
    bool makeWindow = false;
    std::string title = "Editor";
    // The frame's size without a window.
    int32_t width = 800;
    int32_t height = 600;
    // "gl" or "cpu", as the program's "GraphicsBackend" setting.
    std::string graphics = "gl";
    // Seconds a frame counts for ImGui's timing; 0 takes the clock.
    double fixedFrameTime = 0.0;
};

class ImGuiBackend : public Backend
{
public:
    // Null, with the reason in `why`, when no device can be made.
    static std::unique_ptr<ImGuiBackend> Create(const ImGuiBackendOptions& options, std::string& why);
    ~ImGuiBackend() override;

    void Poll(Application& app) override;
    void Wait(Application& app) override;
    void Present(Application& app) override;
    void RunModal(Application& app, Dialog& dialog) override;
    int32_t MessageBox(Application& app, const MessageBoxRequest& request) override;
    void Beep(uint32_t type) override;
    std::optional<ColorRef> ChooseColor(Application& app, const ColorRequest& request) override;
    std::optional<std::string> ChooseFile(Application& app, const FileRequest& request) override;
    void ShowPrintPreview(Application& app, const PrintPreviewRequest& request) override;
    WindowId GetForegroundWindow(const Application& app) const override;
    bool IsKeyDown(uint32_t key) const override;

    // A message of the window layer for the backend's window (mouse, keys,
    // characters, size, close, activation); tests of the headless backend
    // give their input here.
    void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The files the choosers offer.
    void SetFileSource(const FileSource* source) { files_ = source; }

    // Where the last frame showed things, in the frame's pixels, for input
    // aimed at them: a window's area (a view's client area, a control, a
    // modeless dialog with its title bar), a command's menu item or tool
    // button, and items of the frame's own by name ("menu:<title>" for a
    // menu's title, "tool:<caption>" for a tool bar button, "entry:<control
    // window>:<index>" for a list entry,
    // "modal:<label>" for a button of a service's pop-up and "modal:name"
    // for its name field).
    struct ShownPlaces
    {
        std::map<WindowId, Rect> windows;
        std::map<uint32_t, Rect> commands;
        std::map<std::string, Rect> items;
    };
    const ShownPlaces& GetShownPlaces() const;
    int32_t GetBeepCount() const { return beeps_; }

    gfx::Device& GetDevice() const { return *device_; }
    // The frame drawn last.
    gfx::Surface* GetBackBuffer() const;
    int64_t GetFramesDrawn() const { return frames_; }
    // Runs after every frame drawn (tests read frames back there).
    void SetFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }

    // One modal pop-up of the stack: a dialog, or a service's own.
    struct Modal;
    // What a frame remembers of the frames before it.
    struct FrameState;
    // The modal pop-ups open, the front one last.
    size_t GetModalCount() const { return modals_.size(); }
    const Modal& GetModal(size_t index) const { return *modals_.at(index); }

private:
    ImGuiBackend() = default;
    bool Start(const ImGuiBackendOptions& options, std::string& why);
    void Resize(int32_t width, int32_t height);
    int32_t RunServiceModal(Application& app, const std::shared_ptr<Modal>& modal);
    // Gives ImGui the input waiting, but at most one change of each mouse
    // button a frame, so that a press and its release both count.
    void ApplyInput();

    struct InputEvent
    {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };

    os::Window* window_ = nullptr;
    std::unique_ptr<os::Window> ownWindow_;
    gfx::Ref<gfx::Factory> factory_;
    gfx::Ref<gfx::Device> device_;
    std::unique_ptr<ImGuiRenderer> renderer_;
    DrawDataRecord drawn_;
    ImGuiContext* context_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::optional<std::pair<int32_t, int32_t>> pendingSize_;
    double fixedFrameTime_ = 0.0;
    int64_t lastTicks_ = 0;
    int64_t frames_ = 0;
    bool building_ = false;
    bool closeRequested_ = false;
    std::deque<InputEvent> input_;
    std::array<bool, 256> keyDown_{};
    std::vector<std::shared_ptr<Modal>> modals_;
    std::vector<std::pair<uint32_t, bool>> keys_; // key events of the pass, for the focused view
    const FileSource* files_ = nullptr;
    int32_t beeps_ = 0;
    std::function<void()> frameListener_;
    std::unique_ptr<FrameState> state_;
};

} // namespace ui
