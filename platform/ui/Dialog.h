#pragma once
// Dialogs: a window made from a template (caption, size and controls in
// dialog units) that exchanges its members with its controls.
//
// Modal: DoModal makes the window and its controls, shows the members
// (OnInitDialog), and runs the backend's nested loop until OK or Cancel ends
// it; no idle processing runs meanwhile. OK takes the controls into the
// members first and keeps the dialog open when that fails. Modeless: Create
// makes and initialises the window, which lives until it is destroyed.
//
// Notifications of the controls arrive as commands (kWmCommand); while an
// exchange runs, they are ignored, so showing members never reacts to itself.
// Enter and Escape act as OK and Cancel, except in a multi-line edit box.
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Window.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui
{

struct ControlTemplate
{
    int32_t id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    // Dialog units, from the dialog's client area: a quarter of the average
    // character width across, an eighth of the character height down.
    Point position;
    Size size;
    // Control styles (kCs*), and kWsDisabled; every control is visible.
    uint32_t style = 0;
};

struct DialogTemplate
{
    int32_t resource = 0;
    std::string caption;
    Size size; // dialog units
    std::vector<ControlTemplate> controls;
    // Shown when created modeless (modal dialogs always show).
    bool visible = false;
    // A tool window: a small caption, no system menu.
    bool toolWindow = false;
};

// Dialog units to pixels, for the 8-point font the templates were made for
// (a character 6 pixels wide and 13 high).
Rect DialogUnitsToPixels(const Rect& units);
Size DialogUnitsToPixels(Size units);

class Dialog : public Window
{
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);
    ~Dialog() override;

    // kIdOk or kIdCancel (or what EndDialog gave); -1 when the window could
    // not be made. The owner is disabled while the dialog runs.
    int32_t DoModal(WindowId owner = kNoWindow);
    // Modeless; false when the window could not be made.
    bool Create(WindowId owner = kNoWindow);
    // A modal dialog's loop ends with the result; a modeless one is hidden.
    void EndDialog(int32_t result);
    bool HasEnded() const { return ended_; }
    int32_t GetResult() const { return result_; }
    bool IsModal() const { return modal_; }

    const DialogTemplate& GetTemplate() const { return template_; }
    Control* GetControl(int32_t id) const;
    // Puts the caller's object in place of the template's control of that id:
    // it takes the control's kind, text, place and styles and becomes the
    // dialog's child. The caller keeps it; false without such a control.
    bool SubclassControl(int32_t id, Control& control);

    // The members in exchange order.
    void SetFields(std::vector<Field> fields) { fields_ = std::move(fields); }
    const std::vector<Field>& GetFields() const { return fields_; }
    // Shows (take false) or takes (take true) the members; false when a field
    // failed to parse.
    bool UpdateData(bool take);
    bool NotificationsLocked() const { return exchanging_; }

    // The control that has the keyboard focus (0: none).
    int32_t GetFocusControl() const { return focus_; }
    void SetFocusControl(int32_t id) { focus_ = id; }

protected:
    // Shows the members; true lets the framework set the focus.
    virtual bool OnInitDialog();
    // The base exchanges the field table.
    virtual void DoDataExchange(DataExchange& exchange);
    // Takes the members and ends with kIdOk, unless taking fails.
    virtual void OnOK();
    virtual void OnCancel();
    // Handlers of control notifications (kBnClicked, kEnChange, ...).
    void OnNotify(int32_t control, uint32_t code, std::function<void()> handler);

    bool OnCommand(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(const Message& message) override;
    void OnClose() override;

private:
    bool MakeWindow(WindowId owner, bool visible);

    const DialogTemplate template_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Field> fields_;
    std::map<std::pair<int32_t, uint32_t>, std::function<void()>> notifications_;
    bool modal_ = false;
    bool ended_ = false;
    int32_t result_ = 0;
    bool exchanging_ = false;
    int32_t focus_ = 0;
};

} // namespace ui
