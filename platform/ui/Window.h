#pragma once
// One window of the model: a frame, a view, a dialog or a control. It lives as
// an object its owner made and takes part in the application once created:
// it then has an id, a place among its parent's children, and receives the
// messages posted or sent to it through the handlers below. Backends show
// windows and turn what the user does into messages; the model itself draws
// nothing.
//
// Destroying a window destroys its children first-in-last-out after its own
// OnDestroy, forgets its queued messages, and ends with PostNcDestroy, after
// which the object may be gone (frames and views delete themselves there).
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui
{

class Application;
class ToolTip;

// Window styles.
constexpr uint32_t kWsPopup = 0x80000000u;
constexpr uint32_t kWsChild = 0x40000000u;
constexpr uint32_t kWsVisible = 0x10000000u;
constexpr uint32_t kWsDisabled = 0x08000000u;
constexpr uint32_t kWsCaption = 0x00C00000u;
constexpr uint32_t kWsSysMenu = 0x00080000u;
constexpr uint32_t kWsThickFrame = 0x00040000u;
constexpr uint32_t kWsOverlappedWindow = 0x00CF0000u;

struct WindowCreate
{
    // A child window lies in its parent; a top-level window has no parent and
    // may name the window that owns it.
    class Window* parent = nullptr;
    WindowId owner = kNoWindow;
    std::string text;
    // In the parent's client area (the screen for top-level windows).
    Rect rect;
    uint32_t style = 0;
    // The id a dialog knows a control by.
    int32_t controlId = 0;
};

class Window : public CommandTarget
{
public:
    Window() = default;
    // A window still created is taken out of the application, without its
    // handlers (they belong to the members already destroyed).
    ~Window() override;

    // Joins the current application of the calling thread (a child: its
    // parent's); false (and no window, the object still the caller's) without
    // one, or when OnCreate refuses.
    bool CreateWindow(const WindowCreate& create);
    void DestroyWindow();
    bool IsCreated() const { return id_ != kNoWindow; }

    WindowId Id() const { return id_; }
    Application& GetApplication() const { return *app_; }
    Window* GetParent() const { return parent_; }
    WindowId GetOwner() const { return owner_; }
    // The window at the top of the parent chain (this one for a top-level window).
    Window* GetTopLevel();
    const std::vector<Window*>& GetChildren() const { return children_; }
    // The child with that control id, or null.
    Window* FindChild(int32_t controlId) const;
    int32_t GetControlId() const { return controlId_; }

    const std::string& GetText() const { return text_; }
    virtual void SetText(const std::string& text);
    uint32_t GetStyle() const { return style_; }
    void ModifyStyle(uint32_t remove, uint32_t add) { style_ = (style_ & ~remove) | add; }
    Rect GetRect() const { return rect_; }
    Size GetClientSize() const { return {rect_.Width(), rect_.Height()}; }
    // Places the window; a new size is sent as kWmSize.
    void SetRect(const Rect& rect);
    bool IsVisible() const { return (style_ & kWsVisible) != 0; }
    void Show(bool show);
    bool IsEnabled() const { return (style_ & kWsDisabled) == 0; }
    void Enable(bool enable);

    // Asks for a repaint; backends that draw every frame need not wait for it.
    void Invalidate() { ++invalidations_; }
    int64_t GetInvalidations() const { return invalidations_; }

    // Straight to the window's handlers.
    intptr_t SendMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Into the application's queue.
    void PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Handles one message (what the application's dispatch calls).
    intptr_t Dispatch(const Message& message) { return WindowProc(message); }

    // Sees a message taken from the queue for this window or one of its
    // children before it is dispatched; true keeps it from being dispatched.
    virtual bool PreTranslateMessage(const Message& message);

    // The tooltip control that shows over this window, when one was made for it.
    ToolTip* GetToolTip() const { return toolTip_; }
    void SetToolTip(ToolTip* toolTip) { toolTip_ = toolTip; }

protected:
    virtual intptr_t WindowProc(const Message& message);

    // -1 refuses the creation.
    virtual int32_t OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // The last thing a destroyed window is told; it may delete the object.
    virtual void PostNcDestroy() {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnSize(uint32_t /*type*/, Size /*size*/) {}
    virtual void OnMouseMove(uint32_t /*flags*/, Point /*point*/) {}
    virtual void OnLButtonDown(uint32_t /*flags*/, Point /*point*/) {}
    virtual void OnLButtonUp(uint32_t /*flags*/, Point /*point*/) {}
    virtual void OnLButtonDblClk(uint32_t /*flags*/, Point /*point*/) {}
    virtual void OnRButtonDown(uint32_t /*flags*/, Point /*point*/) {}
    virtual void OnRButtonUp(uint32_t /*flags*/, Point /*point*/) {}
    // True when the wheel was used here.
    virtual bool OnMouseWheel(uint32_t /*flags*/, int32_t /*delta*/, Point /*point*/) { return false; }
    virtual void OnKeyDown(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) {}
    virtual void OnKeyUp(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) {}
    virtual void OnChar(uint32_t /*character*/) {}
    // kWmCommand: a command of a menu or an accelerator (lParam 0), or a
    // control's notification (lParam the control's id). The base runs commands
    // along the application's route.
    virtual bool OnCommand(uintptr_t wParam, intptr_t lParam);

private:
    void Unlink();

    Application* app_ = nullptr;
    WindowId id_ = kNoWindow;
    Window* parent_ = nullptr;
    WindowId owner_ = kNoWindow;
    std::vector<Window*> children_;
    int32_t controlId_ = 0;
    std::string text_;
    uint32_t style_ = 0;
    Rect rect_;
    int64_t invalidations_ = 0;
    ToolTip* toolTip_ = nullptr;
    bool destroying_ = false;
};

} // namespace ui
