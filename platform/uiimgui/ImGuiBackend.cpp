/*
 * Drives the editor's user interface through ImGui on a graphics device. Start can make an OS
 * window, then makes a raster factory and device, an ImGui context and a font texture. The window
 * procedure finds the backend in a static map and hands each message to HandleInput, which queues
 * it. Poll pumps OS messages and turns a close request into kWmClose. Present applies the queued
 * input, builds one ImGui frame, and draws and presents it only when its draw data differs from
 * the last picture shown. Dialogs and service boxes join modals_ while an application modal loop
 * runs.
 */
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfxgl/GlInstall.h"
#include "platform/os/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/uiimgui/ImGuiFrame.h"
#include "platform/uiimgui/ImGuiRenderer.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ui
{
namespace
{

constexpr char kWindowClass[] = "ruvexEditorFrame";
// The desktop grey behind the windows.
constexpr uint32_t kBackground = 0xFF808080u;

// Maps an OS window to the backend that handles its messages. Start fills an entry only for the
// window it makes, and the destructor erases the entry for window_.
std::map<const os::Window*, ImGuiBackend*>& Backends()
{
    static std::map<const os::Window*, ImGuiBackend*> backends;
    return backends;
}

intptr_t EditorWindowProcedure(os::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A window with no backend takes the system's default procedure; so does the window Start is
    // making, until CreateWindow has returned and the map entry exists. Messages that reach a
    // backend return 0.
    const auto found = Backends().find(window);
    if (found == Backends().end())
        return window->GetSystem().DefaultWindowProcedure(window, message, wParam, lParam);
    found->second->HandleInput(message, wParam, lParam);
    return 0;
}

void MapKeys(ImGuiIO& io)
{
    // Each navigation and shortcut key is paired with the virtual-key code that OS key messages
    // carry in wParam. ApplyInput writes KeysDown at that same code.
    const std::pair<ImGuiKey, int> keys[] = {
        {ImGuiKey_Tab, kVkTab},
        {ImGuiKey_LeftArrow, 0x25},
        {ImGuiKey_RightArrow, 0x27},
        {ImGuiKey_UpArrow, 0x26},
        {ImGuiKey_DownArrow, 0x28},
        {ImGuiKey_PageUp, 0x21},
        {ImGuiKey_PageDown, 0x22},
        {ImGuiKey_Home, 0x24},
        {ImGuiKey_End, 0x23},
        {ImGuiKey_Insert, kVkInsert},
        {ImGuiKey_Delete, kVkDelete},
        {ImGuiKey_Backspace, kVkBack},
        {ImGuiKey_Space, 0x20},
        {ImGuiKey_Enter, kVkReturn},
        {ImGuiKey_Escape, kVkEscape},
        {ImGuiKey_KeyPadEnter, kVkReturn},
        {ImGuiKey_A, 'A'},
        {ImGuiKey_C, 'C'},
        {ImGuiKey_V, 'V'},
        {ImGuiKey_X, 'X'},
        {ImGuiKey_Y, 'Y'},
        {ImGuiKey_Z, 'Z'},
    };
    for (const auto& [key, code] : keys)
        io.KeyMap[key] = code;
}

// Gives the ImGui mouse button a message changes: 0 for the L messages, 1 for R, 2 for M, and -1
// for any other message.
int32_t MouseButton(uint32_t message)
{
    switch (message)
    {
    case os::kMsgLButtonDown:
    case os::kMsgLButtonDblClk:
    case os::kMsgLButtonUp:
        return 0;
    case os::kMsgRButtonDown:
    case os::kMsgRButtonUp:
        return 1;
    case os::kMsgMButtonDown:
    case os::kMsgMButtonUp:
        return 2;
    default:
        return -1;
    }
}

// A double click counts as a press, so the left button goes down again.
bool IsButtonDown(uint32_t message)
{
    return message == os::kMsgLButtonDown || message == os::kMsgLButtonDblClk ||
           message == os::kMsgRButtonDown || message == os::kMsgMButtonDown;
}

} // namespace

std::unique_ptr<ImGuiBackend> ImGuiBackend::Create(const ImGuiBackendOptions& options, std::string& why)
{
    std::unique_ptr<ImGuiBackend> backend(new ImGuiBackend);
    if (!backend->Start(options, why)) return nullptr;
    return backend;
}

bool ImGuiBackend::Start(const ImGuiBackendOptions& options, std::string& why)
{
    // Sizes of zero or less become 1, so the back buffer always has pixels.
    width_ = std::max(options.width, 1);
    height_ = std::max(options.height, 1);
    fixedFrameTime_ = options.fixedFrameTime;
    window_ = options.window;
    if (!window_ && options.makeWindow)
    {
        os::WindowSystem& system = os::GetWindowSystem();
        if (!system.IsClassRegistered(kWindowClass))
            system.RegisterWindowClass({kWindowClass, 0, &EditorWindowProcedure, {}, {}});
        os::WindowCreateInfo info;
        info.className = kWindowClass;
        info.title = options.title;
        info.style = os::kStyleOverlappedWindow;
        const os::WindowRect desktop = system.GetDesktopRect();
        // The client area is centred on the desktop and clamped at 0 when it is larger; for
        // example, a right edge of 1920 and a width of 1280 give left 320. AdjustWindowRect then
        // grows the rectangle for the frame.
        const int32_t left = std::max((desktop.right - width_) / 2, 0);
        const int32_t top = std::max((desktop.bottom - height_) / 2, 0);
        info.rect = os::AdjustWindowRect({left, top, left + width_, top + height_}, info.style, 0);
        ownWindow_ = system.CreateWindow(info);
        if (!ownWindow_)
        {
            why = "the editor's window cannot be made";
            return false;
        }
        window_ = ownWindow_.get();
        Backends()[window_] = this;
        window_->Show();
    }

    factory_ = gfx::raster::CreateFactory();
    factory_->SetRecording(false);
    gfx::AdapterConfig& adapter = factory_->Adapters()[0];
    // The adapter's desktop mode is grown, never shrunk, to cover the back buffer before the
    // device is made; Resize does the same.
    adapter.desktopMode.width = std::max(adapter.desktopMode.width, uint32_t(width_));
    adapter.desktopMode.height = std::max(adapter.desktopMode.height, uint32_t(height_));
    gfxgl::ChooseBackend(*factory_, options.graphics);
    gfx::PresentParameters params;
    params.backBufferWidth = uint32_t(width_);
    params.backBufferHeight = uint32_t(height_);
    params.backBufferFormat = gfx::Format::X8R8G8B8;
    params.windowed = true;
    params.deviceWindow = window_;
    params.presentationInterval = gfx::PresentInterval::Immediate;
    if (factory_->CreateDevice(0, gfx::DeviceType::Hal, window_, gfx::CreateFlags::HardwareVertexProcessing,
                               params, device_) != gfx::Result::Ok)
    {
        why = "the editor's graphics device cannot be made";
        return false;
    }

    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A press in a view is the view's, not a move of its frame.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    io.Fonts->AddFontDefault();
    MapKeys(io);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameRounding = 0.0f;
    style.PopupRounding = 0.0f;
    // Edit boxes and buttons stand out from the dialog's face, as desktop controls do.
    style.FrameBorderSize = 1.0f;
    // Popups share the window background colour.
    style.Colors[ImGuiCol_PopupBg] = style.Colors[ImGuiCol_WindowBg];
    renderer_ = std::make_unique<ImGuiRenderer>(*device_);
    if (!renderer_->MakeFontTexture())
    {
        why = "the editor's font texture cannot be made";
        return false;
    }
    state_ = std::make_unique<FrameState>();
    lastTicks_ = os::ClockTicks();
    return true;
}

ImGuiBackend::~ImGuiBackend()
{
    // The ImGui context goes first. renderer_ is released before device_ because it was built on
    // that device.
    if (context_)
    {
        ImGui::SetCurrentContext(context_);
        ImGui::DestroyContext(context_);
    }
    renderer_.reset();
    device_ = {};
    factory_ = {};
    if (window_) Backends().erase(window_);
    ownWindow_.reset();
}

void ImGuiBackend::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message)
    {
    case os::kMsgMove:
    case os::kMsgActivate:
        // The system may have shown the window anew: the next frame draws it.
        drawn_.Forget();
        break;
    case os::kMsgSize:
        // A minimized window or a zero dimension leaves pendingSize_ as it was. The size is
        // applied at the start of the next Present, and size messages are never queued as input.
        drawn_.Forget();
        if (wParam != os::kSizeMinimized && os::PackedLow(lParam) > 0 && os::PackedHigh(lParam) > 0)
            pendingSize_ = {os::PackedLow(lParam), os::PackedHigh(lParam)};
        return;
    case os::kMsgClose:
        // Close is not queued; Poll turns the flag into a message.
        closeRequested_ = true;
        return;
    case os::kMsgKeyDown:
    case os::kMsgKeyUp:
        // keyDown_ holds each key's state as messages arrive, for codes inside its range. It feeds
        // the modifier flags and IsKeyDown.
        if (wParam < keyDown_.size()) keyDown_[wParam] = message == os::kMsgKeyDown;
        break;
    default:
        break;
    }
    input_.push_back({message, wParam, lParam});
}

void ImGuiBackend::ApplyInput()
{
    ImGuiIO& io = ImGui::GetIO();
    // Each mouse button may change once per frame. A second press or release of the same button
    // stops the drain and waits for the next Present, so a click inside one frame is still seen
    // down and then up. Later events wait too, which keeps their order.
    bool changed[3] = {false, false, false};
    while (!input_.empty())
    {
        const InputEvent event = input_.front();
        const int32_t button = MouseButton(event.message);
        if (button >= 0 && changed[button]) break;
        input_.pop_front();
        const float x = float(os::PackedLow(event.lParam));
        const float y = float(os::PackedHigh(event.lParam));
        switch (event.message)
        {
        case os::kMsgMouseMove:
            io.MousePos = ImVec2(x, y);
            break;
        case os::kMsgMouseWheel:
            // The high 16 bits of wParam are the signed delta, and one kWheelDelta of movement
            // adds 1 to MouseWheel.
            io.MouseWheel += float(int16_t(uint16_t(event.wParam >> 16))) / float(os::kWheelDelta);
            break;
        case os::kMsgKeyDown:
        case os::kMsgKeyUp:
        {
            const bool down = event.message == os::kMsgKeyDown;
            // KeysDown is written only for codes below 512. The modifiers come from keyDown_,
            // which already reflects every message received, including ones still queued.
            if (event.wParam < 512) io.KeysDown[event.wParam] = down;
            io.KeyCtrl = keyDown_[os::kVkControl];
            io.KeyShift = keyDown_[os::kVkShift];
            io.KeyAlt = keyDown_[os::kVkMenu];
            // keys_ collects this frame's key events for ImGuiFrame; Present clears it before each
            // drain.
            keys_.push_back({uint32_t(event.wParam), down});
            break;
        }
        case os::kMsgChar:
            // Control characters below 0x20 and 0x7F are not passed to ImGui as typed text.
            if (event.wParam >= 0x20 && event.wParam != 0x7F)
                io.AddInputCharacterUTF16(ImWchar16(event.wParam));
            break;
        default:
            if (button >= 0)
            {
                io.MousePos = ImVec2(x, y);
                io.MouseDown[button] = IsButtonDown(event.message);
                changed[button] = true;
            }
            break;
        }
    }
}

void ImGuiBackend::Poll(Application& app)
{
    if (window_)
    {
        os::WindowSystem& system = window_->GetSystem();
        os::WindowMessage message;
        while (system.TakeMessage(message))
            system.DispatchMessage(message);
    }
    // A close from the OS window is posted to the main frame as kWmClose, so its OnClose decides.
    // With no main frame, the application quits with code 0.
    if (closeRequested_)
    {
        closeRequested_ = false;
        if (FrameWindow* main = app.GetMainWindow())
            app.PostMessage(main->Id(), kWmClose);
        else
            app.PostQuitMessage(0);
    }
}

void ImGuiBackend::Wait(Application& app)
{
    // Input comes by polling the window layer: look again soon.
    app.GetQueue().WaitForMessage(window_ ? 0.01 : -1.0);
}

void ImGuiBackend::Resize(int32_t width, int32_t height)
{
    drawn_.Forget();
    gfx::PresentParameters params = device_->GetPresentParameters();
    params.backBufferWidth = uint32_t(width);
    params.backBufferHeight = uint32_t(height);
    gfx::AdapterConfig& adapter = factory_->Adapters()[0];
    adapter.desktopMode.width = std::max(adapter.desktopMode.width, uint32_t(width));
    adapter.desktopMode.height = std::max(adapter.desktopMode.height, uint32_t(height));
    // A failed Reset keeps the old width_ and height_, so Present goes on with the size the device
    // still has; drawn_ is forgotten either way.
    if (device_->Reset(params) != gfx::Result::Ok) return;
    width_ = width;
    height_ = height;
}

void ImGuiBackend::Present(Application& app)
{
    // A call made while a frame is being built returns at once, so ImGui never starts a second
    // frame between NewFrame and Render.
    if (building_) return;
    ImGui::SetCurrentContext(context_);
    if (pendingSize_)
    {
        Resize(pendingSize_->first, pendingSize_->second);
        pendingSize_.reset();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width_), float(height_));
    const int64_t ticks = os::ClockTicks();
    // Elapsed seconds are ticks over frequency, with the frequency held at 1 or more against
    // division by zero. DeltaTime is the fixed frame time when set, and otherwise at least 1e-4,
    // so ImGui always gets a positive step.
    const double elapsed = double(ticks - lastTicks_) / double(std::max<int64_t>(os::ClockFrequency(), 1));
    lastTicks_ = ticks;
    io.DeltaTime = float(fixedFrameTime_ > 0.0 ? fixedFrameTime_ : std::max(elapsed, 1.0e-4));
    keys_.clear();
    ApplyInput();

    // Actions that ImGuiFrame collects run only after Render and after building_ is cleared, so
    // they can start modal loops that call Present again.
    std::vector<std::function<void()>> after;
    building_ = true;
    ImGui::NewFrame();
    ImGuiFrame{app, *renderer_, *state_, keys_, files_, after, width_, height_}.Build(modals_);
    ImGui::Render();
    building_ = false;
    // The picture presented last stays shown: a frame that would draw it again is not drawn.
    ImDrawData& drawData = *ImGui::GetDrawData();
    if (!drawn_.Repeats(drawData, renderer_->TextureGeneration()))
    {
        renderer_->Draw(drawData, kBackground);
        // A failed present forgets the record, so the next frame is drawn even when its data
        // repeats.
        if (device_->Present() != gfx::Result::Ok) drawn_.Forget();
    }
    ++frames_;
    for (const std::function<void()>& action : after)
        action();
    if (frameListener_) frameListener_();
}

gfx::Surface* ImGuiBackend::GetBackBuffer() const
{
    gfx::Ref<gfx::Surface> surface;
    if (device_->GetBackBuffer(0, 0, surface) != gfx::Result::Ok) return nullptr;
    return surface.Get(); // the device keeps it
}

void ImGuiBackend::RunModal(Application& app, Dialog& dialog)
{
    // The dialog's entry stays in modals_ only while the base RunModal runs; during that time each
    // frame's Build receives it.
    auto modal = std::make_shared<Modal>();
    modal->dialog = dialog.Id();
    modals_.push_back(modal);
    Backend::RunModal(app, dialog);
    std::erase(modals_, modal);
}

int32_t ImGuiBackend::RunServiceModal(Application& app, const std::shared_ptr<Modal>& modal)
{
    modals_.push_back(modal);
    // The loop runs until a frame sets an answer. If none is set, the result is -1.
    app.RunModalLoop([&modal] { return modal->answer.has_value(); });
    std::erase(modals_, modal);
    return modal->answer.value_or(-1);
}

int32_t ImGuiBackend::MessageBox(Application& app, const MessageBoxRequest& request)
{
    // Without a window no user can answer.
    if (!window_) return DefaultMessageBoxAnswer(request.flags);
    auto modal = std::make_shared<Modal>();
    modal->kind = Modal::Kind::Box;
    modal->box = request;
    const int32_t answer = RunServiceModal(app, modal);
    // A negative answer falls back to the default for the box's flags.
    return answer < 0 ? DefaultMessageBoxAnswer(request.flags) : answer;
}

void ImGuiBackend::Beep(uint32_t /*type*/)
{
    ++beeps_;
}

const ImGuiBackend::ShownPlaces& ImGuiBackend::GetShownPlaces() const
{
    return state_->shown;
}

std::optional<ColorRef> ImGuiBackend::ChooseColor(Application& app, const ColorRequest& request)
{
    if (!window_) return std::nullopt;
    auto modal = std::make_shared<Modal>();
    modal->kind = Modal::Kind::Color;
    modal->color = request;
    // Each channel becomes a fraction from 0 to 1; for example, red 255 gives 1.0.
    modal->picked[0] = float(RedOf(request.initial)) / 255.0f;
    modal->picked[1] = float(GreenOf(request.initial)) / 255.0f;
    modal->picked[2] = float(BlueOf(request.initial)) / 255.0f;
    if (RunServiceModal(app, modal) != kIdOk) return std::nullopt;
    const auto channel = [&modal](int i)
    { return uint8_t(std::lround(std::clamp(modal->picked[i], 0.0f, 1.0f) * 255.0f)); };
    return Rgb(channel(0), channel(1), channel(2));
}

std::optional<std::string> ImGuiBackend::ChooseFile(Application& app, const FileRequest& request)
{
    if (!window_) return std::nullopt;
    auto modal = std::make_shared<Modal>();
    modal->kind = Modal::Kind::File;
    modal->file = request;
    modal->name = request.initialName;
    // The listing is filled only when files_ is set; otherwise the modal starts with no entries.
    if (files_) modal->listing = files_->List(request.pattern);
    if (RunServiceModal(app, modal) != kIdOk) return std::nullopt;
    return modal->name;
}

void ImGuiBackend::ShowPrintPreview(Application& app, const PrintPreviewRequest& request)
{
    if (!window_) return;
    auto modal = std::make_shared<Modal>();
    modal->kind = Modal::Kind::Preview;
    modal->previewTitle = request.title;
    for (const PageImage& page : request.pages)
        modal->pages.push_back(std::make_shared<const Icon>(Icon{page.width, page.height, page.pixels}));
    RunServiceModal(app, modal);
}

WindowId ImGuiBackend::GetForegroundWindow(const Application& app) const
{
    // With no OS window, or with the window in the foreground, the focused ImGui window wins, then
    // the main frame. Otherwise the OS foreground window is looked up among the application's
    // external windows.
    if (!window_ || window_->IsForeground())
    {
        if (state_->focused != kNoWindow) return state_->focused;
        return app.GetMainWindow() ? app.GetMainWindow()->Id() : kNoWindow;
    }
    return app.FindExternalWindow(window_->GetSystem().GetForegroundWindow());
}

bool ImGuiBackend::IsKeyDown(uint32_t key) const
{
    // Codes outside keyDown_ read as up.
    return key < keyDown_.size() && keyDown_[key];
}

} // namespace ui
