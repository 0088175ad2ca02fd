#pragma once
// The controls of dialogs: buttons (push, check, radio; push-like and with an
// icon), group boxes, static texts, edit boxes, combo boxes, list boxes and
// sliders; and the tooltip a window may carry.
//
// A control's state changes two ways. The program's own calls (SetText,
// SetCheck, SetCurSel, ...) change it quietly, except that setting an edit
// box's text tells the parent at once (kEnChange), as the desktop system does.
// What the user does comes through the User* calls, which backends and the
// scripted driver make: they change the state and post the notification to
// the parent dialog. Buttons take the mouse themselves: a left press arms
// them, a release over them clicks (an automatic check box or radio button
// then sets its own mark) and posts kBnClicked.
#include "platform/ui/IconFile.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui
{

enum class ControlKind : uint8_t
{
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    ComboBox,
    ListBox,
    Slider,
};

// Control styles, in the low bits beside the window styles.
constexpr uint32_t kCsDefault = 0x0001;      // the default push button
constexpr uint32_t kCsAuto = 0x0002;         // a check box or radio button that marks itself
constexpr uint32_t kCsPushLike = 0x0004;     // a check box drawn as a button
constexpr uint32_t kCsIcon = 0x0008;         // a button showing its icon instead of its text
constexpr uint32_t kCsMultiLine = 0x0010;    // an edit box of several lines
constexpr uint32_t kCsDropDownList = 0x0020; // a combo box whose text is always an entry
constexpr uint32_t kCsSorted = 0x0040;       // entries kept in order of their text
constexpr uint32_t kCsMultiSelect = 0x0080;  // a list box where each entry toggles

class Control : public Window
{
public:
    explicit Control(ControlKind kind) : kind_(kind) {}

    ControlKind GetKind() const { return kind_; }
    bool HasStyle(uint32_t style) const { return (GetStyle() & style) == style; }
    bool IsButton() const;

    // Edit boxes tell their parent of the new text (kEnChange), at once.
    void SetText(const std::string& text) override;

    // Check boxes and radio buttons: 0 clear, 1 marked.
    int32_t GetCheck() const { return check_; }
    void SetCheck(int32_t check) { check_ = check; }
    // Pressed and not yet released (a backend shows it sunk).
    bool IsPressed() const { return pressed_; }

    // What a button with kCsIcon shows; none leaves it blank.
    void SetIcon(std::shared_ptr<const Icon> icon) { icon_ = std::move(icon); }
    const std::shared_ptr<const Icon>& GetIcon() const { return icon_; }

    // Entries of combo and list boxes. Adding returns the entry's index.
    int32_t AddString(const std::string& text);
    void ResetContent();
    int32_t GetCount() const { return int32_t(items_.size()); }
    const std::string& GetItem(int32_t index) const;
    // -1: none. A combo box shows the chosen entry as its text.
    int32_t GetCurSel() const { return curSel_; }
    bool SetCurSel(int32_t index);
    // The first entry after `after` (-1: from the start) that begins with the
    // text, compared without regard to ASCII case; -1 when none does.
    int32_t FindStringPrefix(int32_t after, const std::string& text) const;
    // Selects that entry; -1 (and nothing changes) when none matches.
    int32_t SelectString(int32_t after, const std::string& text);
    // Multi-select list boxes.
    bool GetSel(int32_t index) const;
    void SetSel(int32_t index, bool selected);
    int32_t GetSelCount() const;
    // The selected entries in order, at most `most` of them.
    std::vector<int32_t> GetSelItems(int32_t most) const;

    // Sliders: the position stays inside the range (0 to 100 until set).
    void SetRange(int32_t low, int32_t high);
    int32_t GetRangeMin() const { return low_; }
    int32_t GetRangeMax() const { return high_; }
    void SetPos(int32_t position);
    int32_t GetPos() const { return position_; }

    // The user's actions.
    void UserClick();
    void UserSetText(const std::string& text);
    void UserSelect(int32_t index);
    void UserSetPos(int32_t position);

protected:
    void OnLButtonDown(uint32_t flags, Point point) override;
    void OnLButtonUp(uint32_t flags, Point point) override;
    void NotifyParent(uint32_t code, bool now);

private:
    friend class Dialog; // a subclassed control takes the kind of the one it replaces

    ControlKind kind_;
    int32_t check_ = 0;
    bool pressed_ = false;
    std::shared_ptr<const Icon> icon_;
    std::vector<std::string> items_;
    std::vector<bool> selected_;
    int32_t curSel_ = -1;
    int32_t low_ = 0;
    int32_t high_ = 100;
    int32_t position_ = 0;
};

// A tooltip: the texts a window shows while the mouse rests over parts of it.
class ToolTip
{
public:
    struct Tool
    {
        uint32_t id = 0;
        Rect rect; // in the window's client area
        std::string text;
    };

    ToolTip() = default;
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;
    ~ToolTip();

    // Belongs to the window from now on (the window shows it); false when it
    // already does or the window is not created.
    bool Create(Window& window);
    bool IsCreated() const { return window_ != nullptr; }
    void Activate(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    void AddTool(uint32_t id, const Rect& rect, const std::string& text);
    int32_t GetToolCount() const { return int32_t(tools_.size()); }
    const std::vector<Tool>& GetTools() const { return tools_; }
    // Mouse messages of the window pass through here.
    void RelayEvent(const Message& message);
    // What shows now: the text of the tool under the mouse while active.
    std::optional<std::string> GetShownText() const;
    std::optional<std::string> TextAt(Point point) const;
    // The window went first.
    void Detach() { window_ = nullptr; }

private:
    Window* window_ = nullptr;
    bool active_ = false;
    std::vector<Tool> tools_;
    std::optional<Point> mouse_;
};

} // namespace ui
