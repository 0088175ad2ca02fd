/*
 * Builds one ImGui frame from the application's windows: the main frame and its bars, its visible
 * child frames with each active view's canvas replayed, the visible modeless dialogs, then the
 * modal stack, each pop-up opened inside the one before it. What the user does becomes messages
 * posted to the application's windows. Changes to those windows (rects, the active child,
 * scrolling, a dialog's focus control) are queued as callbacks in `after` rather than made while
 * windows are being walked. `state` carries what must outlast a frame: capture, last scroll
 * positions, last focus controls, the cascade counter and where things were shown.
 */
#include "platform/uiimgui/ImGuiFrame.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/uiimgui/CanvasReplay.h"
#include "platform/uiimgui/ImGuiRenderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

namespace ui
{
namespace
{

// Heights in frame pixels of the tool bar and status bar. TopOfClients, Child and StatusBar take
// room for them from these.
constexpr float kToolBarHeight = 24.0f;
constexpr float kStatusBarHeight = 20.0f;
// Offset between cascaded child frames; unplaced children wrap after 8 steps, so they start at
// most 168 pixels in.
constexpr float kCascadeStep = 24.0f;
// Dialogs take their size from their templates, so ImGui may neither resize nor scroll them.
constexpr ImGuiWindowFlags kDialogFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoScrollWithMouse;

// Text after "###" is ImGui's whole id, so a window keeps its ImGui identity, position and size
// while its title changes; ("Doc1", "child", 7) gives "Doc1###child7".
std::string Label(const std::string& text, const char* kind, WindowId id)
{
    return text + "###" + kind + std::to_string(id);
}

// The keys a mouse message carries: the buttons and modifiers held now.
uintptr_t MouseKeys()
{
    // Reads ImGui's state after this frame's input, so a button pressed this frame is already set.
    const ImGuiIO& io = ImGui::GetIO();
    uintptr_t keys = 0;
    if (io.MouseDown[0]) keys |= kMkLButton;
    if (io.MouseDown[1]) keys |= kMkRButton;
    if (io.MouseDown[2]) keys |= kMkMButton;
    if (io.KeyShift) keys |= kMkShift;
    if (io.KeyCtrl) keys |= kMkControl;
    return keys;
}

// The buttons as they were before this frame's presses and releases: a move
// that arrives with a press happened before it, so it drags nothing.
uintptr_t MouseKeysBeforeThisFrame()
{
    // Per button: a press this frame clears it; held from before, or released this frame, sets it.
    // So a left press with a move in one frame gives a move without the left button, and a release
    // with a move still drags. Modifiers are kept as they are now.
    const ImGuiIO& io = ImGui::GetIO();
    uintptr_t keys = MouseKeys() & ~uintptr_t(kMkLButton | kMkRButton | kMkMButton);
    const uintptr_t buttons[3] = {kMkLButton, kMkRButton, kMkMButton};
    for (int i = 0; i < 3; ++i)
        if (!io.MouseClicked[i] && (io.MouseDown[i] || io.MouseReleased[i])) keys |= buttons[i];
    return keys;
}

// The mouse relative to `origin`, with fractions truncated, packed as a message's point.
intptr_t ClientPoint(const ImVec2& origin)
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    return PackPoint(int32_t(mouse.x - origin.x), int32_t(mouse.y - origin.y));
}

// Truncates each coordinate, e.g. (10.7, 3.2) to (10, 3).
Rect ScreenRect(const ImVec2& min, const ImVec2& max)
{
    return {int32_t(min.x), int32_t(min.y), int32_t(max.x), int32_t(max.y)};
}

// The item just submitted.
Rect ItemRect()
{
    return ScreenRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

ImU32 StyleColor(ImGuiCol color)
{
    return ImGui::GetColorU32(color);
}

} // namespace

// Focus and shown places are cleared first, so both describe only this frame. The main frame is
// built first, then modeless dialogs, then modals, so later ones draw over earlier ones.
void ImGuiFrame::Build(const std::vector<std::shared_ptr<ImGuiBackend::Modal>>& modals)
{
    state.focused = kNoWindow;
    state.shown = {};
    FrameWindow* main = app.GetMainWindow();
    if (main && main->IsVisible()) MainFrame(*main);
    // Modal dialogs are skipped here; they appear only through the modal stack.
    for (Window* window : app.GetTopLevelWindows())
    {
        auto* dialog = dynamic_cast<Dialog*>(window);
        if (dialog && !dialog->IsModal() && dialog->IsVisible()) ModelessDialog(*dialog);
    }
    Modals(modals, 0);
}

// The menu bar's height, plus the tool bar's when it is shown and has buttons; child frames and
// their stored rects count from here.
float ImGuiFrame::TopOfClients() const
{
    const FrameWindow* main = app.GetMainWindow();
    float top = ImGui::GetFrameHeight();
    if (main && main->IsToolBarVisible() && !main->GetToolBar().empty()) top += kToolBarHeight;
    return top;
}

// Called inside the ImGui window just begun; a later call in the same frame overrides an earlier
// one, so the last focused window drawn wins.
void ImGuiFrame::NoteFocus(WindowId window)
{
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) state.focused = window;
}

// The main frame is a title-less ImGui window over the whole frame; NoBringToFrontOnFocus keeps it
// under the child frames and dialogs when clicked.
void ImGuiFrame::MainFrame(FrameWindow& main)
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(float(width), float(height)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    // Style vars are read by Begin, so they are popped right after it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(Label(main.GetText(), "main", main.Id()).c_str(), nullptr, flags);
    ImGui::PopStyleVar(2);
    NoteFocus(main.Id());
    // Keys go to the main frame only when its own ImGui window, not a child frame, has focus and
    // no text field is taking typing.
    if (ImGui::IsWindowFocused() && !ImGui::GetIO().WantTextInput)
        for (const auto& [key, down] : keys)
            app.PostMessage(main.Id(), down ? kWmKeyDown : kWmKeyUp, key, down ? 1 : intptr_t(0xC0000001));
    if (ImGui::BeginMenuBar())
    {
        MenuItems(main.GetCurrentMenu(), main.Id());
        ImGui::EndMenuBar();
    }
    if (main.IsToolBarVisible()) ToolBar(main);
    if (main.IsStatusBarVisible()) StatusBar(main);
    ImGui::End();

    // The arrangement is handed to every child as a number; Child only acts on Cascade and Tile.
    const Arrangement arrangement = main.TakeArrangement();
    const std::vector<ChildFrame*> children = main.GetChildFrames();
    // `i` counts hidden children too, so cascade and tile places leave gaps for them.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->IsVisible()) Child(main, *children[i], int32_t(i), int32_t(arrangement));
    // Recorded after the children are built, so next frame Child can tell when the application has
    // switched the active child and focus it once.
    state.activeChild = main.GetActiveChild() ? main.GetActiveChild()->Id() : kNoWindow;
}

// Recursive over submenus. A closed submenu records only its title's place, so its items' places
// are known only while it is open.
void ImGuiFrame::MenuItems(const std::vector<MenuItem>& items, WindowId main)
{
    for (const MenuItem& item : items)
    {
        if (item.separator)
        {
            ImGui::Separator();
            continue;
        }
        const std::string label = MenuLabel(item.text);
        if (!item.items.empty())
        {
            // BeginMenu's result is kept so the title's place is recorded whether or not the menu
            // opened.
            const bool open = ImGui::BeginMenu(label.c_str());
            state.shown.items["menu:" + label] = ItemRect();
            if (open)
            {
                MenuItems(item.items, main);
                ImGui::EndMenu();
            }
            continue;
        }
        const CommandState command = app.GetCommandState(item.command);
        const std::string keys = MenuKeyName(item.text);
        // An item is enabled only when the command state allows it and the item is not grayed; a
        // click posts the command to the main frame.
        if (ImGui::MenuItem(label.c_str(), keys.empty() ? nullptr : keys.c_str(), command.checked != 0,
                            command.enabled && !item.grayed))
            app.PostMessage(main, kWmCommand, MakeCommandParam(item.command, 0), 0);
        // operator[] overwrites, so a command on two menu items keeps the place of the last one
        // drawn.
        state.shown.commands[item.command] = ItemRect();
    }
}

void ImGuiFrame::ToolBar(FrameWindow& main)
{
    // Buttons are 20 pixels high, leaving 4 of the bar's 24.
    const float size = kToolBarHeight - 4.0f;
    for (const uint32_t command : main.GetToolBar())
    {
        if (command == kIdSeparator)
        {
            // A separator is only a 12-pixel gap on the same line.
            ImGui::SameLine(0.0f, 12.0f);
            continue;
        }
        // A button shows its tooltip whole as its caption (a command without one, its id).
        const std::string tip = PromptToolTip(main.GetPrompt(command));
        const std::string text = tip.empty() ? std::to_string(command) : tip;
        const bool enabled = app.GetCommandState(command).enabled;
        ImGui::BeginDisabled(!enabled);
        // The "##tool" suffix keeps two buttons with the same caption apart in ImGui.
        if (ImGui::Button((text + "##tool" + std::to_string(command)).c_str(), ImVec2(0.0f, size)))
            app.PostMessage(main.Id(), kWmCommand, MakeCommandParam(command, 0), 0);
        // try_emplace keeps a place already recorded this frame, such as a menu bar item for the
        // same command, or the first of two buttons with one caption.
        state.shown.commands.try_emplace(command, ItemRect());
        state.shown.items.try_emplace("tool:" + text, ItemRect());
        ImGui::EndDisabled();
        // Asked after EndDisabled with AllowWhenDisabled, so a disabled button still shows its
        // tip.
        if (!tip.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", tip.c_str());
        ImGui::SameLine(0.0f, 2.0f);
    }
    // Ends the SameLine chain so later content starts below the bar.
    ImGui::NewLine();
}

// Drawn straight into the main frame's draw list over its bottom 20 pixels, not as ImGui items.
void ImGuiFrame::StatusBar(FrameWindow& main)
{
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float top = float(height) - kStatusBarHeight;
    list.AddRectFilled(ImVec2(0.0f, top), ImVec2(float(width), float(height)),
                       StyleColor(ImGuiCol_MenuBarBg));
    list.AddLine(ImVec2(0.0f, top), ImVec2(float(width), top), StyleColor(ImGuiCol_Border));
    const float textTop = top + (kStatusBarHeight - ImGui::GetFontSize()) / 2.0f;
    list.AddText(ImVec2(6.0f, textTop), StyleColor(ImGuiCol_Text), main.GetMessageText().c_str());
    float right = float(width) - 4.0f;
    const std::vector<uint32_t>& panes = main.GetIndicators();
    // Panes run from the right edge leftwards, so the last indicator is rightmost. At width 800 a
    // 40-pixel text gives a 52-pixel pane, `right` drops from 796 to 744 and the box spans 744 to
    // 794. Indicators with no text take no room.
    for (auto pane = panes.rbegin(); pane != panes.rend(); ++pane)
    {
        const std::string text = IndicatorText(*pane);
        if (text.empty()) continue;
        const float paneWidth = ImGui::CalcTextSize(text.c_str()).x + 12.0f;
        right -= paneWidth;
        list.AddRect(ImVec2(right, top + 2.0f), ImVec2(right + paneWidth - 2.0f, float(height) - 2.0f),
                     StyleColor(ImGuiCol_Border));
        list.AddText(ImVec2(right + 5.0f, textTop), StyleColor(ImGuiCol_Text), text.c_str());
    }
}

// A child's stored rect counts from the top of the client area, below the menu and tool bars, so
// `top` is added on the way in and taken off on the way back.
void ImGuiFrame::Child(FrameWindow& main, ChildFrame& child, int32_t index, int32_t arrangement)
{
    const float top = TopOfClients();
    const float clientHeight = float(height) - top - (main.IsStatusBarVisible() ? kStatusBarHeight : 0.0f);
    const Rect rect = child.GetRect();
    ImVec2 pos(float(rect.left), top + float(rect.top));
    ImVec2 size(float(rect.Width()), float(rect.Height()));
    // With Appearing, the stored rect is applied only when the ImGui window appears; after that
    // the user moves and sizes it and the result is written back.
    ImGuiCond condition = ImGuiCond_Appearing;
    // A child with no rect yet is cascaded from the running counter at 60% of the client area,
    // each frame, until the written-back rect makes it non-empty.
    if (rect.IsEmpty())
    {
        const float step = kCascadeStep * float(state.cascade++ % 8);
        pos = ImVec2(step, top + step);
        size = ImVec2(float(width) * 0.6f, clientHeight * 0.6f);
        condition = ImGuiCond_Always;
    }
    const size_t count = main.GetChildFrames().size();
    // Cascade and Tile override both the stored rect and the cascade above, every frame they are
    // given.
    if (arrangement == int32_t(Arrangement::Cascade))
    {
        pos = ImVec2(kCascadeStep * float(index), top + kCascadeStep * float(index));
        size = ImVec2(float(width) * 0.6f, clientHeight * 0.6f);
        condition = ImGuiCond_Always;
    }
    else if (arrangement == int32_t(Arrangement::Tile) && count > 0)
    {
        // Children are stacked top to bottom at full width; a client height of 500 with 4 children
        // gives 125 each, the third at top + 250.
        const float share = clientHeight / float(count);
        pos = ImVec2(0.0f, top + share * float(index));
        size = ImVec2(float(width), share);
        condition = ImGuiCond_Always;
    }
    ImGui::SetNextWindowPos(pos, condition);
    ImGui::SetNextWindowSize(size, condition);
    // Focuses the ImGui window only when the application's active child differs from last frame's,
    // so the user can still click other children.
    if (state.activeChild != child.Id() && main.GetActiveChild() == &child) ImGui::SetNextWindowFocus();
    const std::string title =
        child.GetActiveDocument() ? child.GetActiveDocument()->GetTitle() : child.GetText();
    bool open = true;
    // Passing `open` gives the window a close button; a click is posted as a close message after
    // End.
    ImGui::Begin(Label(title, "child", child.Id()).c_str(), &open,
                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    // Focus inside a child frame is recorded as focus of the main frame.
    NoteFocus(main.Id());
    const ImVec2 shownPos = ImGui::GetWindowPos();
    const ImVec2 shownSize = ImGui::GetWindowSize();
    // The place ImGui shows, back in client-area coordinates; any difference from the stored rect,
    // such as a user drag, is written to the child after the frame.
    const Rect shown{int32_t(shownPos.x), int32_t(shownPos.y - top), int32_t(shownPos.x + shownSize.x),
                     int32_t(shownPos.y - top + shownSize.y)};
    if (shown != rect)
        after.push_back(
            [&app = app, id = child.Id(), shown]
            {
                if (Window* window = app.FindWindow(id)) window->SetRect(shown);
            });
    // Clicking a child that is not active activates it after the frame; `FindWindow` is checked
    // again as either window may be gone by then.
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && main.GetActiveChild() != &child)
        after.push_back(
            [&app = app, mainId = main.Id(), id = child.Id()]
            {
                auto* frame = dynamic_cast<FrameWindow*>(app.FindWindow(mainId));
                auto* activated = dynamic_cast<ChildFrame*>(app.FindWindow(id));
                if (frame && activated) frame->ActivateChild(activated);
            });
    if (View* view = child.GetActiveView()) ViewContent(*view);
    ImGui::End();
    if (!open) app.PostMessage(child.Id(), kWmClose);
}

// ImGui's content size is set to the scroll view's total size, so its scroll bars cover the whole
// document.
void ImGuiFrame::ViewContent(View& view)
{
    auto* scrolled = dynamic_cast<ScrollView*>(&view);
    if (scrolled)
    {
        const Size total = scrolled->GetTotalSize();
        ImGui::SetNextWindowContentSize(ImVec2(float(total.cx), float(total.cy)));
    }
    const std::string id = "view" + std::to_string(view.Id());
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(255, 255, 255, 255));
    // A zero size fills the rest of the child frame. The wheel does not scroll ImGui; it is posted
    // to the view as a message instead.
    ImGui::BeginChild(id.c_str(), ImVec2(0.0f, 0.0f), false,
                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor();
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const Rect client{0, 0, int32_t(size.x), int32_t(size.y)};
    const WindowId viewId = view.Id();
    // In frame pixels, with the view's scroll bars inside.
    state.shown.windows[viewId] = ScreenRect(origin, ImVec2(origin.x + size.x, origin.y + size.y));
    // The view's rect follows the ImGui child's size after the frame, so it is at most one frame
    // stale after a resize.
    if (view.GetRect() != client)
        after.push_back(
            [&app = app, viewId, client]
            {
                if (Window* window = app.FindWindow(viewId)) window->SetRect(client);
            });
    if (scrolled)
    {
        // The program's scrolling wins; the user's scroll bars change the view after the frame.
        const Point position = scrolled->GetScrollPosition();
        // `last` is the program's position seen last frame. If the program has moved since, ImGui
        // is told; otherwise a difference is the user's scroll bar. E.g. the program scrolls to
        // (0, 40): SetScrollY(40), then next frame ImGui reads 40 and nothing is posted.
        Point& last = state.viewScroll[viewId];
        if (position != last)
        {
            ImGui::SetScrollX(float(position.x));
            ImGui::SetScrollY(float(position.y));
        }
        else
        {
            const Point user{int32_t(ImGui::GetScrollX()), int32_t(ImGui::GetScrollY())};
            if (user != position)
                after.push_back(
                    [&app = app, viewId, user]
                    {
                        if (auto* v = dynamic_cast<ScrollView*>(app.FindWindow(viewId)))
                            v->ScrollToPosition(user);
                    });
        }
        last = position;
    }

    // One canvas is reused for every view: cleared, painted and replayed in view coordinates from
    // `origin`, clipped to the view's area.
    Canvas& canvas = state.paint;
    canvas.Reset();
    view.Paint(canvas);
    const ImVec2 end(origin.x + size.x, origin.y + size.y);
    ReplayCanvas(*ImGui::GetWindowDrawList(), canvas.GetCalls(), origin,
                 ImVec4(origin.x, origin.y, end.x, end.y));

    const ImGuiIO& io = ImGui::GetIO();
    // A view disabled while it holds the mouse (a modal opened from its press)
    // lets go of it, as the release goes to the modal.
    if (state.capture == viewId && !view.IsEnabled()) state.capture = kNoWindow;
    // Capture keeps moves and the release of a left drag going to the view after the mouse leaves
    // it.
    const bool captured = state.capture == viewId;
    if ((ImGui::IsWindowHovered() || captured) && view.IsEnabled())
    {
        const intptr_t point = ClientPoint(origin);
        if (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)
            app.PostMessage(viewId, kWmMouseMove, MouseKeysBeforeThisFrame(), point);
        // A double click is posted instead of a press, not as well.
        if (ImGui::IsMouseDoubleClicked(0))
            app.PostMessage(viewId, kWmLButtonDblClk, MouseKeys(), point);
        else if (ImGui::IsMouseClicked(0))
            app.PostMessage(viewId, kWmLButtonDown, MouseKeys(), point);
        if (ImGui::IsMouseClicked(1)) app.PostMessage(viewId, kWmRButtonDown, MouseKeys(), point);
        if (ImGui::IsMouseReleased(1)) app.PostMessage(viewId, kWmRButtonUp, MouseKeys(), point);
        if (ImGui::IsMouseClicked(0)) state.capture = viewId;
        if (ImGui::IsMouseReleased(0))
        {
            app.PostMessage(viewId, kWmLButtonUp, MouseKeys(), point);
            state.capture = kNoWindow;
        }
        if (io.MouseWheel != 0.0f && !captured)
        {
            // The wheel in the high 16 bits of wParam as a signed count; one notch down, -1.0,
            // gives -kWheelDelta. No wheel is posted during a drag.
            const int32_t delta = int32_t(io.MouseWheel * float(kWheelDelta));
            app.PostMessage(viewId, kWmMouseWheel, MouseKeys() | uintptr_t(uint16_t(int16_t(delta))) << 16,
                            point);
        }
    }
    // Without flags this is the view's own ImGui child window, so keys go to the view only while
    // it has focus.
    if (ImGui::IsWindowFocused() && !io.WantTextInput)
        for (const auto& [key, down] : keys)
            app.PostMessage(viewId, down ? kWmKeyDown : kWmKeyUp, key, down ? 1 : intptr_t(0xC0000001));
    ImGui::EndChild();
}

void ImGuiFrame::ModelessDialog(Dialog& dialog)
{
    // The template gives the client size; the title bar's height is added, and the window's size
    // is set each frame so the template governs it.
    const Size size = DialogUnitsToPixels(dialog.GetTemplate().size);
    const float titleHeight = ImGui::GetFrameHeight();
    ImGui::SetNextWindowSize(ImVec2(float(size.cx), float(size.cy) + titleHeight), ImGuiCond_Always);
    // Centred on the frame when it first appears; after that the user may move it.
    ImGui::SetNextWindowPos(ImVec2(float(width) / 2.0f, float(height) / 2.0f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    bool open = true;
    // A close button only for dialogs with a system menu style.
    const bool hasClose = (dialog.GetStyle() & kWsSysMenu) != 0;
    // Zero padding, so control places count from the window's content corner.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::Begin(Label(dialog.GetText(), "dialog", dialog.Id()).c_str(), hasClose ? &open : nullptr,
                 kDialogFlags);
    ImGui::PopStyleVar();
    NoteFocus(dialog.Id());
    const ImVec2 place = ImGui::GetWindowPos();
    const ImVec2 extent = ImGui::GetWindowSize();
    // The whole window, title bar included, in frame pixels.
    state.shown.windows[dialog.Id()] = ScreenRect(place, ImVec2(place.x + extent.x, place.y + extent.y));
    DialogContent(dialog);
    ImGui::End();
    if (!open) app.PostMessage(dialog.Id(), kWmClose);
}

void ImGuiFrame::DialogContent(Dialog& dialog)
{
    // A disabled dialog disables every control within it.
    ImGui::BeginDisabled(!dialog.IsEnabled());
    // Drawn in template order; a template entry with no control or a hidden control is skipped.
    for (const ControlTemplate& item : dialog.GetTemplate().controls)
        if (Control* control = dialog.GetControl(item.id))
            if (control->IsVisible()) ControlWidget(dialog, *control);
    ImGui::EndDisabled();
    // Only key presses reach the dialog; releases are not posted.
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::GetIO().WantTextInput)
        for (const auto& [key, down] : keys)
            if (down) app.PostMessage(dialog.Id(), kWmKeyDown, key, 1);
    // Saved after the controls are built, so ControlWidget moves keyboard focus only on a frame
    // where the dialog's focus control has changed.
    state.dialogFocus[dialog.Id()] = dialog.GetFocusControl();
}

// Called right after the control's item, whose top-left corner is the origin of the points posted.
void ImGuiFrame::ButtonMouse(Control& control, bool hovered)
{
    const ImVec2 origin = ImGui::GetItemRectMin();
    const ImGuiIO& io = ImGui::GetIO();
    if (hovered && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f))
        app.PostMessage(control.Id(), kWmMouseMove, MouseKeys(), ClientPoint(origin));
    if (ImGui::IsItemActivated())
        app.PostMessage(control.Id(), kWmLButtonDown, MouseKeys(), ClientPoint(origin));
    // A release away from the control is posted with the point (-1, -1) instead of a real
    // position.
    if (ImGui::IsItemDeactivated())
        app.PostMessage(control.Id(), kWmLButtonUp, MouseKeys(),
                        hovered ? ClientPoint(origin) : PackPoint(-1, -1));
}

void ImGuiFrame::ControlWidget(Dialog& dialog, Control& control)
{
    const Rect rect = control.GetRect();
    // Template places count from the client area, below the title bar.
    const ImVec2 window = ImGui::GetWindowPos();
    // The cursor's start includes the title bar, so template places count from the client area.
    const ImVec2 client = ImGui::GetCursorStartPos();
    const ImVec2 at(window.x + client.x + float(rect.left), window.y + client.y + float(rect.top));
    // Keeps each item at least one pixel wide and high, so an empty template rect still gives an
    // item.
    const ImVec2 size(float(std::max(rect.Width(), 1)), float(std::max(rect.Height(), 1)));
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(!control.IsEnabled());
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const std::string id = "##c" + std::to_string(control.Id());
    const std::string& text = control.GetText();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    state.shown.windows[control.Id()] = ScreenRect(at, end);
    // Only on a change of the dialog's focus control, so ImGui's own focus is left alone between
    // changes.
    if (dialog.GetFocusControl() != state.dialogFocus[dialog.Id()] &&
        dialog.GetFocusControl() == control.GetControlId())
        ImGui::SetKeyboardFocusHere();
    switch (control.GetKind())
    {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    {
        // The invisible button gives hover and press; the look is drawn by hand and clicks reach
        // the application as mouse messages, so checks change only when the application changes
        // them.
        ImGui::InvisibleButton(id.c_str(), size);
        const bool hovered = ImGui::IsItemHovered();
        ButtonMouse(control, hovered);
        // Push buttons and push-like checks or radios draw as boxes, sunk while pressed or
        // checked.
        const bool boxed = control.GetKind() == ControlKind::PushButton || control.HasStyle(kCsPushLike);
        if (boxed)
        {
            const bool sunk = control.IsPressed() || control.GetCheck() != 0;
            list.AddRectFilled(at, end,
                               StyleColor(sunk      ? ImGuiCol_ButtonActive
                                          : hovered ? ImGuiCol_ButtonHovered
                                                    : ImGuiCol_Button));
            list.AddRect(at, end, StyleColor(ImGuiCol_Border));
            if (control.HasStyle(kCsIcon))
            {
                if (const std::shared_ptr<const Icon>& icon = control.GetIcon())
                {
                    // A square icon, centred: in a 32×24 button a 16-pixel icon gives min(28, 20,
                    // 16) = 16, its corner at (8, 4).
                    const float edge = std::min({size.x - 4.0f, size.y - 4.0f, float(icon->width)});
                    const ImVec2 corner(at.x + (size.x - edge) / 2.0f, at.y + (size.y - edge) / 2.0f);
                    list.AddImage(renderer.IconTexture(icon), corner,
                                  ImVec2(corner.x + edge, corner.y + edge));
                }
            }
            else
            {
                // Centred; a caption wider than the button starts at its left edge and is cut at its right.
                const std::string label = MenuLabel(text);
                const ImVec2 extent = ImGui::CalcTextSize(label.c_str());
                // A 40-pixel caption on a 75-pixel button starts at 17.5; an 80-pixel caption
                // starts at 2 and is clipped.
                const float left = extent.x + 4.0f <= size.x ? (size.x - extent.x) / 2.0f : 2.0f;
                list.PushClipRect(at, end, true);
                list.AddText(ImVec2(at.x + left, at.y + (size.y - extent.y) / 2.0f),
                             StyleColor(ImGuiCol_Text), label.c_str());
                list.PopClipRect();
            }
        }
        else
        {
            // The box is no taller than the font or the control, and centred vertically.
            const float box = std::min(size.y, ImGui::GetFontSize());
            const ImVec2 corner(at.x, at.y + (size.y - box) / 2.0f);
            const ImVec2 far(corner.x + box, corner.y + box);
            const bool radio = control.GetKind() == ControlKind::RadioButton;
            const ImVec2 centre((corner.x + far.x) / 2.0f, (corner.y + far.y) / 2.0f);
            if (radio)
            {
                list.AddCircleFilled(centre, box / 2.0f, StyleColor(ImGuiCol_FrameBg));
                list.AddCircle(centre, box / 2.0f, StyleColor(ImGuiCol_Border));
            }
            else
            {
                list.AddRectFilled(corner, far, StyleColor(ImGuiCol_FrameBg));
                list.AddRect(corner, far, StyleColor(ImGuiCol_Border));
            }
            if (control.GetCheck() != 0)
            {
                if (radio)
                    list.AddCircleFilled(centre, box / 4.0f, StyleColor(ImGuiCol_CheckMark));
                else
                    list.AddRectFilled(ImVec2(corner.x + 3.0f, corner.y + 3.0f),
                                       ImVec2(far.x - 3.0f, far.y - 3.0f), StyleColor(ImGuiCol_CheckMark));
            }
            list.AddText(ImVec2(far.x + 4.0f, corner.y), StyleColor(ImGuiCol_Text), MenuLabel(text).c_str());
        }
        if (hovered)
            if (const ToolTip* tip = control.GetToolTip(); tip && tip->IsActive())
            {
                const ImVec2 mouse = ImGui::GetIO().MousePos;
                // The tip's text depends on where the mouse is within the control.
                if (const auto shown = tip->TextAt({int32_t(mouse.x - at.x), int32_t(mouse.y - at.y)}))
                    ImGui::SetTooltip("%s", shown->c_str());
            }
        break;
    }
    case ControlKind::GroupBox:
    {
        // The frame starts half a font height down; a patch in the window's colour hides its line
        // behind the caption.
        const float half = ImGui::GetFontSize() / 2.0f;
        list.AddRect(ImVec2(at.x, at.y + half), end, StyleColor(ImGuiCol_Border));
        const std::string label = MenuLabel(text);
        const ImVec2 extent = ImGui::CalcTextSize(label.c_str());
        list.AddRectFilled(ImVec2(at.x + 6.0f, at.y), ImVec2(at.x + 10.0f + extent.x, at.y + extent.y),
                           StyleColor(ImGuiCol_WindowBg));
        list.AddText(ImVec2(at.x + 8.0f, at.y), StyleColor(ImGuiCol_Text), label.c_str());
        break;
    }
    case ControlKind::Static:
        list.PushClipRect(at, end, true);
        // Wrapped at the control's width and clipped to its rect.
        list.AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, StyleColor(ImGuiCol_Text),
                     MenuLabel(text).c_str(), nullptr, size.x);
        list.PopClipRect();
        break;
    case ControlKind::Edit:
    {
        // ImGui edits a copy; the control's text changes only when the user changed it.
        std::string edited = text;
        bool changed = false;
        if (control.HasStyle(kCsMultiLine))
            changed = ImGui::InputTextMultiline(id.c_str(), &edited, size);
        else
        {
            ImGui::SetNextItemWidth(size.x);
            changed = ImGui::InputText(id.c_str(), &edited);
        }
        if (changed) control.UserSetText(edited);
        // On activation the dialog's focus control becomes this edit after the frame; next frame
        // that change calls SetKeyboardFocusHere on the field already active.
        if (ImGui::IsItemActivated())
            after.push_back(
                [&app = app, dialogId = dialog.Id(), controlId = control.GetControlId()]
                {
                    if (auto* d = dynamic_cast<Dialog*>(app.FindWindow(dialogId)))
                        d->SetFocusControl(controlId);
                });
        break;
    }
    case ControlKind::ComboBox:
    {
        const bool listOnly = control.HasStyle(kCsDropDownList);
        const float arrow = ImGui::GetFrameHeight();
        // An editable combo is a text field plus an arrow-only combo right after it, together as
        // wide as the control; a drop-down list shows the selection in a full-width combo.
        if (!listOnly)
        {
            std::string edited = text;
            ImGui::SetNextItemWidth(std::max(size.x - arrow, 1.0f));
            if (ImGui::InputText(id.c_str(), &edited)) control.UserSetText(edited);
            ImGui::SameLine(0.0f, 0.0f);
        }
        else
            ImGui::SetNextItemWidth(size.x);
        const ImGuiComboFlags flags = listOnly ? 0 : ImGuiComboFlags_NoPreview;
        const bool open = ImGui::BeginCombo((id + "list").c_str(), text.c_str(), flags);
        state.shown.items["combo:" + std::to_string(control.Id())] = ItemRect();
        if (open)
        {
            for (int32_t i = 0; i < control.GetCount(); ++i)
            {
                // The index suffix keeps entries with the same text apart in ImGui.
                if (ImGui::Selectable((control.GetItem(i) + "##" + std::to_string(i)).c_str(),
                                      i == control.GetCurSel()))
                    control.UserSelect(i);
                // Entries' places are known only while the list is open.
                state.shown.items["entry:" + std::to_string(control.Id()) + ":" + std::to_string(i)] =
                    ItemRect();
            }
            ImGui::EndCombo();
        }
        break;
    }
    case ControlKind::ListBox:
        if (ImGui::BeginListBox(id.c_str(), size))
        {
            const bool multiple = control.HasStyle(kCsMultiSelect);
            for (int32_t i = 0; i < control.GetCount(); ++i)
            {
                // Multiple-selection boxes read each entry's own selection; others compare with
                // the current selection.
                const bool selected = multiple ? control.GetSel(i) : i == control.GetCurSel();
                if (ImGui::Selectable((control.GetItem(i) + "##" + std::to_string(i)).c_str(), selected))
                    control.UserSelect(i);
            }
            ImGui::EndListBox();
        }
        break;
    case ControlKind::Slider:
    {
        int32_t position = control.GetPos();
        ImGui::SetNextItemWidth(size.x);
        // An empty format shows no number; the position changes only when the user moved it.
        if (ImGui::SliderInt(id.c_str(), &position, control.GetRangeMin(), control.GetRangeMax(), ""))
            control.UserSetPos(position);
        break;
    }
    }
    ImGui::EndDisabled();
}

// Each pop-up is begun inside the one before it, so ImGui stacks them in order. Past the last
// modal, a pop-up left at that index by a modal ended since the last frame is closed.
void ImGuiFrame::Modals(const std::vector<std::shared_ptr<ImGuiBackend::Modal>>& modals, size_t index)
{
    if (index >= modals.size())
    {
        CloseEndedModal(index);
        return;
    }
    ImGuiBackend::Modal& modal = *modals[index];
    std::string title;
    Dialog* dialog = nullptr;
    switch (modal.kind)
    {
    case ImGuiBackend::Modal::Kind::Dialog:
        dialog = dynamic_cast<Dialog*>(app.FindWindow(modal.dialog));
        // A modal whose dialog is gone draws nothing, and neither do the modals after it this
        // frame.
        if (!dialog) return;
        title = dialog->GetText();
        break;
    case ImGuiBackend::Modal::Kind::Box:
        title = modal.box.caption;
        break;
    case ImGuiBackend::Modal::Kind::Color:
        title = "Color";
        break;
    case ImGuiBackend::Modal::Kind::File:
        title = modal.file.save ? "Save As" : "Open";
        break;
    case ImGuiBackend::Modal::Kind::Preview:
        title = modal.previewTitle.empty() ? "Print Preview" : modal.previewTitle + " - Print Preview";
        break;
    }
    // The ImGui id depends only on the index, so a changing title keeps the pop-up and
    // CloseEndedModal can find it by index.
    const std::string popup = title + "###modal" + std::to_string(index);
    // Opened once per modal; the flag keeps OpenPopup from running again on later frames.
    if (!modal.opened)
    {
        ImGui::OpenPopup(popup.c_str());
        modal.opened = true;
    }
    // Dialogs take the template's size like modeless ones; the services' pop-ups size to their
    // content.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize;
    if (dialog)
    {
        const Size size = DialogUnitsToPixels(dialog->GetTemplate().size);
        ImGui::SetNextWindowSize(ImVec2(float(size.cx), float(size.cy) + ImGui::GetFrameHeight()),
                                 ImGuiCond_Always);
        flags |= kDialogFlags;
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    }
    else
        flags |= ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::SetNextWindowPos(ImVec2(float(width) / 2.0f, float(height) / 2.0f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    const bool shown = ImGui::BeginPopupModal(popup.c_str(), nullptr, flags);
    if (dialog) ImGui::PopStyleVar();
    // A pop-up not shown this frame leaves the ones above it unbuilt.
    if (!shown) return;
    if (dialog)
    {
        NoteFocus(dialog->Id());
        DialogContent(*dialog);
    }
    else
        ModalContent(modal);
    // Before EndPopup, so the next modal opens inside this one.
    Modals(modals, index + 1);
    ImGui::EndPopup();
}

// A dialog ends between frames, and its pop-up stays open in ImGui, which
// would keep the mouse from every window below it: closed here, out of sight.
void ImGuiFrame::CloseEndedModal(size_t index)
{
    // Only the part after "###" is the id, so this finds the pop-up at the index whatever its
    // title was.
    const std::string popup = "###modal" + std::to_string(index);
    if (!ImGui::IsPopupOpen(popup.c_str())) return;
    ImGui::SetNextWindowPos(ImVec2(-10000.0f, -10000.0f));
    if (ImGui::BeginPopupModal(popup.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings))
    {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// The lambda records each button's place as "modal:" plus its text and keeps buttons on one line;
// a click stores the answer, and any non-zero answer closes the pop-up.
void ImGuiFrame::ModalContent(ImGuiBackend::Modal& modal)
{
    const auto button = [&modal, &shown = state.shown](const char* text, int32_t answer)
    {
        if (ImGui::Button(text, ImVec2(80.0f, 0.0f))) modal.answer = answer;
        shown.items[std::string("modal:") + text] = ItemRect();
        ImGui::SameLine();
    };
    switch (modal.kind)
    {
    case ImGuiBackend::Modal::Kind::Box:
        ImGui::TextUnformatted(modal.box.text.c_str());
        ImGui::Spacing();
        // Buttons follow the box's button flags; any other value gives a lone OK.
        switch (modal.box.flags & kMbButtonsMask)
        {
        case kMbOkCancel:
            button("OK", kIdOk);
            button("Cancel", kIdCancel);
            break;
        case kMbAbortRetryIgnore:
            button("Abort", kIdAbort);
            button("Retry", kIdRetry);
            button("Ignore", kIdIgnore);
            break;
        case kMbYesNoCancel:
            button("Yes", kIdYes);
            button("No", kIdNo);
            button("Cancel", kIdCancel);
            break;
        case kMbYesNo:
            button("Yes", kIdYes);
            button("No", kIdNo);
            break;
        case kMbRetryCancel:
            button("Retry", kIdRetry);
            button("Cancel", kIdCancel);
            break;
        default:
            button("OK", kIdOk);
            break;
        }
        break;
    case ImGuiBackend::Modal::Kind::Color:
        // Edits the modal's colour in place; the number inputs show only when the request asks for
        // the full chooser.
        ImGui::ColorPicker3("##picked", modal.picked,
                            ImGuiColorEditFlags_NoAlpha |
                                (modal.color.fullOpen ? 0 : ImGuiColorEditFlags_NoInputs));
        button("OK", kIdOk);
        button("Cancel", kIdCancel);
        break;
    case ImGuiBackend::Modal::Kind::File:
        ImGui::TextUnformatted(modal.file.filterName.c_str());
        if (ImGui::BeginListBox("##files", ImVec2(360.0f, 180.0f)))
        {
            for (const std::string& name : modal.listing)
                if (ImGui::Selectable(name.c_str(), name == modal.name)) modal.name = name;
            ImGui::EndListBox();
        }
        ImGui::SetNextItemWidth(360.0f);
        ImGui::InputText("##name", &modal.name);
        state.shown.items["modal:name"] = ItemRect();
        // Save or Open stays disabled while the name is empty.
        ImGui::BeginDisabled(modal.name.empty());
        button(modal.file.save ? "Save" : "Open", kIdOk);
        ImGui::EndDisabled();
        button("Cancel", kIdCancel);
        break;
    case ImGuiBackend::Modal::Kind::Preview:
        PreviewContent(modal);
        break;
    case ImGuiBackend::Modal::Kind::Dialog:
        break;
    }
    if (modal.answer) ImGui::CloseCurrentPopup();
}

void ImGuiFrame::PreviewContent(ImGuiBackend::Modal& modal)
{
    const size_t count = modal.pages.size();
    // Page buttons only with more than one page, each disabled at its end of the range.
    if (count > 1)
    {
        ImGui::BeginDisabled(modal.page == 0);
        if (ImGui::Button("Prev Page")) --modal.page;
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::BeginDisabled(modal.page + 1 >= count);
        if (ImGui::Button("Next Page")) ++modal.page;
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::Text("Page %zu of %zu", modal.page + 1, count);
        ImGui::SameLine();
    }
    if (ImGui::Button("Close", ImVec2(80.0f, 0.0f))) modal.answer = kIdCancel;
    // With no pages, only the Close button shows.
    if (modal.page >= count) return;
    // The whole sheet in view, never larger than its image.
    const std::shared_ptr<const Icon>& image = modal.pages[modal.page];
    // The page fits under four rows of controls and within 90% of the width. With height 600, rows
    // of 92 pixels and a 1000×1400 page, the scale is min(1, 508/1400, 720/1000) ≈ 0.363, giving
    // about 363×508.
    const float room = float(height) - 4.0f * ImGui::GetFrameHeightWithSpacing();
    const float scale = std::min({1.0f, room / float(std::max(image->height, 1)),
                                  0.9f * float(width) / float(std::max(image->width, 1))});
    ImGui::Image(renderer.IconTexture(image), ImVec2(std::max(float(image->width) * scale, 1.0f),
                                                     std::max(float(image->height) * scale, 1.0f)));
}

} // namespace ui
