/*
 * Runs the life cycle and message handling of a model window. CreateWindow registers the object
 * with an application, links it under its parent, tells the backend, and then lets OnCreate accept
 * or refuse. DestroyWindow and the destructor tear down children from the last added to the first,
 * and Unlink drops the parent link and the registration. SendMessage calls WindowProc directly,
 * while PostMessage queues through the application. WindowProc unpacks wParam and lParam into the
 * handlers' arguments.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"

#include <algorithm>

namespace ui
{

Window::~Window()
{
    // This runs before the created check, so a tooltip set on a window that was never created is
    // still detached.
    if (toolTip_) toolTip_->Detach();
    if (!IsCreated()) return;
    // The loop walks a reversed copy because each child's DestroyWindow erases that child from
    // children_ through Unlink. The last child added goes first.
    for (Window* child : std::vector<Window*>(children_.rbegin(), children_.rend()))
        child->DestroyWindow();
    Unlink();
}

bool Window::CreateWindow(const WindowCreate& create)
{
    // A child takes its parent's application. A top-level window takes Application::Current(),
    // which may be null and then fails the creation.
    Application* app = create.parent ? &create.parent->GetApplication() : Application::Current();
    if (IsCreated() || !app || (create.parent && !create.parent->IsCreated())) return false;
    app_ = app;
    parent_ = create.parent;
    owner_ = create.owner;
    text_ = create.text;
    rect_ = create.rect;
    // Every window with a parent gets kWsChild, whatever style the caller passed.
    style_ = create.style | (create.parent ? kWsChild : 0);
    controlId_ = create.controlId;
    // Registering gives the id that makes IsCreated true, so OnCreate already runs on a created
    // window and can make children under it.
    id_ = app->Register(*this);
    if (parent_) parent_->children_.push_back(this);
    app->GetBackend().WindowCreated(*this);
    if (OnCreate() == -1)
    {
        // No window then: what OnCreate made goes, the object stays the caller's.
        for (Window* child : std::vector<Window*>(children_.rbegin(), children_.rend()))
            child->DestroyWindow();
        Unlink();
        return false;
    }
    return true;
}

void Window::DestroyWindow()
{
    // destroying_ turns a re-entrant call, such as one made from OnDestroy, into a no-op, so the
    // teardown runs once.
    if (!IsCreated() || destroying_) return;
    destroying_ = true;
    OnDestroy();
    for (Window* child : std::vector<Window*>(children_.rbegin(), children_.rend()))
        child->DestroyWindow();
    Unlink();
    destroying_ = false;
    // PostNcDestroy comes last because it may delete the object; nothing after it touches a
    // member.
    PostNcDestroy();
}

void Window::Unlink()
{
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    // id_ is cleared before Unregister runs, so during that call the window already reports that
    // it is not created.
    const WindowId id = id_;
    id_ = kNoWindow;
    app_->Unregister(id);
}

Window* Window::GetTopLevel()
{
    Window* window = this;
    while (window->parent_)
        window = window->parent_;
    return window;
}

Window* Window::FindChild(int32_t controlId) const
{
    for (Window* child : children_)
        if (child->controlId_ == controlId) return child;
    return nullptr;
}

void Window::SetText(const std::string& text)
{
    text_ = text;
}

void Window::SetRect(const Rect& rect)
{
    // Only width and height count: a move that keeps both sends nothing, and a window that is not
    // created only stores the rectangle.
    const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    rect_ = rect;
    if (resized && IsCreated()) SendMessage(kWmSize, 0, PackPoint(rect.Width(), rect.Height()));
}

void Window::Show(bool show)
{
    // ModifyStyle removes before it adds, so Show(false) clears kWsVisible and Show(true) sets it;
    // Enable works the same way with kWsDisabled inverted.
    ModifyStyle(show ? 0 : kWsVisible, show ? kWsVisible : 0);
}

void Window::Enable(bool enable)
{
    ModifyStyle(enable ? kWsDisabled : 0, enable ? 0 : kWsDisabled);
}

intptr_t Window::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return IsCreated() ? WindowProc({id_, message, wParam, lParam}) : 0;
}

void Window::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (IsCreated()) app_->PostMessage(id_, message, wParam, lParam);
}

bool Window::PreTranslateMessage(const Message& /*message*/)
{
    return false;
}

intptr_t Window::WindowProc(const Message& m)
{
    // The point is unpacked for every message, but only the size and mouse cases use it.
    const Point point = UnpackPoint(m.lParam);
    const uint32_t flags = uint32_t(m.wParam);
    switch (m.message)
    {
    case kWmClose:
        OnClose();
        return 0;
    case kWmSize:
        OnSize(flags, {point.x, point.y});
        return 0;
    case kWmMouseMove:
        OnMouseMove(flags, point);
        return 0;
    case kWmLButtonDown:
        OnLButtonDown(flags, point);
        return 0;
    case kWmLButtonUp:
        OnLButtonUp(flags, point);
        return 0;
    case kWmLButtonDblClk:
        OnLButtonDblClk(flags, point);
        return 0;
    case kWmRButtonDown:
        OnRButtonDown(flags, point);
        return 0;
    case kWmRButtonUp:
        OnRButtonUp(flags, point);
        return 0;
    case kWmMouseWheel:
        // wParam carries the flags in its low 16 bits and the signed delta in its high 16 bits;
        // for example, 0xFF880000 gives delta -120 and flags 0. Returns 1 when the handler took
        // the wheel.
        return OnMouseWheel(flags & 0xFFFFu, int16_t(uint16_t(flags >> 16)), point) ? 1 : 0;
    case kWmKeyDown:
        // lParam packs the repeat count in its low 16 bits and the key flags in its high 16 bits.
        OnKeyDown(flags, uint32_t(m.lParam) & 0xFFFFu, uint32_t(m.lParam) >> 16);
        return 0;
    case kWmKeyUp:
        OnKeyUp(flags, uint32_t(m.lParam) & 0xFFFFu, uint32_t(m.lParam) >> 16);
        return 0;
    case kWmChar:
        OnChar(flags);
        return 0;
    case kWmCommand:
        return OnCommand(m.wParam, m.lParam) ? 1 : 0;
    default:
        return 0;
    }
}

bool Window::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    // Menus and accelerators name no control; controls' notifications go to their dialogs.
    if (lParam != 0) return false;
    // Only the low 16 bits of wParam are routed as the command id.
    return app_->RouteCommand(uint32_t(wParam & 0xFFFFu));
}

} // namespace ui
