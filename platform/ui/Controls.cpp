/*
 * Implements dialog controls as windows that hold their own entries, selection marks, check mark
 * and slider range, plus the tooltip a window carries. Program calls change state directly; User*
 * calls and the mouse handlers change it and then tell the parent through NotifyParent as a
 * command message. A tooltip remembers the last relayed mouse point and answers with the first
 * tool rectangle containing it.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Application.h"

#include <algorithm>

namespace ui
{
namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

} // namespace

bool Control::IsButton() const
{
    return kind_ == ControlKind::PushButton || kind_ == ControlKind::CheckBox ||
           kind_ == ControlKind::RadioButton;
}

void Control::SetText(const std::string& text)
{
    Window::SetText(text);
    if (kind_ == ControlKind::Edit) NotifyParent(kEnChange, true);
}

int32_t Control::AddString(const std::string& text)
{
    auto at = items_.end();
    // Sorted boxes insert after any entries that compare equal ignoring case: with apple and
    // Cherry, banana goes in at index 1. A current selection at or after that index moves up by
    // one so it stays on the same entry.
    if (HasStyle(kCsSorted)) at = std::upper_bound(items_.begin(), items_.end(), text, LessNoCase);
    const int32_t index = int32_t(at - items_.begin());
    items_.insert(at, text);
    selected_.insert(selected_.begin() + index, false);
    if (curSel_ >= index) ++curSel_;
    return index;
}

void Control::ResetContent()
{
    items_.clear();
    selected_.clear();
    curSel_ = -1;
}

const std::string& Control::GetItem(int32_t index) const
{
    static const std::string none;
    return index >= 0 && index < GetCount() ? items_[size_t(index)] : none;
}

bool Control::SetCurSel(int32_t index)
{
    // -1 passes the check and clears the selection, returning true (a combo box then shows empty
    // text); any other out-of-range index also clears it but returns false.
    if (index < -1 || index >= GetCount())
    {
        curSel_ = -1;
        return false;
    }
    curSel_ = index;
    if (kind_ == ControlKind::ComboBox) Window::SetText(GetItem(index));
    return true;
}

int32_t Control::FindStringPrefix(int32_t after, const std::string& text) const
{
    // The search starts at after + 1 and never below 0, so -1 searches from the first entry; an
    // empty text matches the first entry searched.
    for (int32_t i = std::max(after + 1, 0); i < GetCount(); ++i)
        if (StartsWithNoCase(items_[size_t(i)], text)) return i;
    return -1;
}

int32_t Control::SelectString(int32_t after, const std::string& text)
{
    const int32_t found = FindStringPrefix(after, text);
    if (found >= 0) SetCurSel(found);
    return found;
}

bool Control::GetSel(int32_t index) const
{
    return index >= 0 && index < GetCount() && selected_[size_t(index)];
}

void Control::SetSel(int32_t index, bool selected)
{
    if (index == -1)
        std::fill(selected_.begin(), selected_.end(), selected);
    else if (index >= 0 && index < GetCount())
        selected_[size_t(index)] = selected;
}

int32_t Control::GetSelCount() const
{
    return int32_t(std::count(selected_.begin(), selected_.end(), true));
}

std::vector<int32_t> Control::GetSelItems(int32_t most) const
{
    std::vector<int32_t> items;
    for (int32_t i = 0; i < GetCount() && int32_t(items.size()) < most; ++i)
        if (selected_[size_t(i)]) items.push_back(i);
    return items;
}

void Control::SetRange(int32_t low, int32_t high)
{
    // Reversed bounds are swapped, so SetRange(10, 0) gives 0 to 10, and the current position is
    // clamped again into the new range.
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    SetPos(position_);
}

void Control::SetPos(int32_t position)
{
    position_ = std::clamp(position, low_, high_);
}

void Control::UserClick()
{
    if (!IsEnabled()) return;
    if (HasStyle(kCsAuto))
    {
        // An automatic check box toggles between 0 and 1 (any other value becomes 0); an automatic
        // radio button only sets its own mark.
        if (kind_ == ControlKind::CheckBox)
            check_ = check_ ? 0 : 1;
        else if (kind_ == ControlKind::RadioButton)
            check_ = 1;
    }
    NotifyParent(kBnClicked, false);
}

void Control::UserSetText(const std::string& text)
{
    if (!IsEnabled()) return;
    Window::SetText(text);
    if (kind_ == ControlKind::ComboBox)
    {
        curSel_ = -1;
        NotifyParent(kCbnEditChange, false);
    }
    else if (kind_ == ControlKind::Edit)
        NotifyParent(kEnChange, false);
}

void Control::UserSelect(int32_t index)
{
    if (!IsEnabled() || index < 0 || index >= GetCount()) return;
    // In a multi-select list box a click toggles the entry's mark as well as moving the current
    // entry.
    if (kind_ == ControlKind::ListBox && HasStyle(kCsMultiSelect))
        selected_[size_t(index)] = !selected_[size_t(index)];
    SetCurSel(index);
    NotifyParent(kind_ == ControlKind::ComboBox ? kCbnSelChange : kLbnSelChange, false);
}

void Control::UserSetPos(int32_t position)
{
    if (!IsEnabled()) return;
    SetPos(position);
    // Slider moves reach the parent as a posted scroll message carrying the control id, not as a
    // command.
    if (Window* parent = GetParent()) parent->PostMessage(kWmHScroll, 0, GetControlId());
}

void Control::OnLButtonDown(uint32_t /*flags*/, Point /*point*/)
{
    if (IsButton() && IsEnabled()) pressed_ = true;
}

void Control::OnLButtonUp(uint32_t /*flags*/, Point point)
{
    const bool wasPressed = pressed_;
    // Pressed is cleared on every release; a click counts only if the press started on this button
    // and the release lands inside its client area.
    pressed_ = false;
    const Size size = GetClientSize();
    if (wasPressed && point.x >= 0 && point.y >= 0 && point.x < size.cx && point.y < size.cy) UserClick();
}

void Control::NotifyParent(uint32_t code, bool now)
{
    Window* parent = GetParent();
    if (!parent || !IsCreated()) return;
    const uintptr_t wParam = MakeCommandParam(uint32_t(GetControlId()), code);
    // Send delivers before returning, so a handler already sees the new state; posting leaves the
    // notification for the message loop.
    if (now)
        parent->SendMessage(kWmCommand, wParam, intptr_t(Id()));
    else
        parent->PostMessage(kWmCommand, wParam, intptr_t(Id()));
}

ToolTip::~ToolTip()
{
    if (Window* window = window_) window->SetToolTip(nullptr);
}

bool ToolTip::Create(Window& window)
{
    // A tooltip attaches to one created window only, and a window carries at most one tooltip.
    if (window_ || !window.IsCreated() || window.GetToolTip()) return false;
    window_ = &window;
    window.SetToolTip(this);
    return true;
}

void ToolTip::AddTool(uint32_t id, const Rect& rect, const std::string& text)
{
    tools_.push_back({id, rect, text});
}

void ToolTip::RelayEvent(const Message& message)
{
    // Every message numbered from kWmMouseMove to kWmRButtonUp counts as a mouse message here; its
    // lParam holds the packed point.
    if (message.message >= kWmMouseMove && message.message <= kWmRButtonUp)
        mouse_ = UnpackPoint(message.lParam);
}

std::optional<std::string> ToolTip::TextAt(Point point) const
{
    for (const Tool& tool : tools_)
        if (tool.rect.Contains(point)) return tool.text;
    return std::nullopt;
}

std::optional<std::string> ToolTip::GetShownText() const
{
    return active_ && mouse_ ? TextAt(*mouse_) : std::nullopt;
}

} // namespace ui
