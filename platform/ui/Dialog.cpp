/*
 * Builds a dialog window and its child controls from a template measured in dialog units, runs it
 * modally or modelessly, and routes commands from its controls. Modal runs disable the owner's
 * top-level window, push the dialog on the application's modal stack and call the backend's loop;
 * for a modal dialog EndDialog only records the result that DoModal returns afterwards. Member
 * values move through UpdateData, which marks the dialog as exchanging so that commands the
 * controls send during it are ignored.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/Frame.h"

#include <algorithm>

namespace ui
{
namespace
{

// The 8-point font's average character, in pixels.
constexpr int32_t kBaseUnitX = 6;
constexpr int32_t kBaseUnitY = 13;

int32_t ScaleUnits(int32_t units, int32_t base, int32_t parts)
{
    const int64_t scaled = int64_t(units) * base;
    // Rounds half away from zero in 64 bits: 10 units across give 60 / 4 = 15 pixels, 10 down give
    // 130 / 8 = 16.25, rounded to 16, and -3 across give -4.5, rounded to -5.
    return int32_t(scaled >= 0 ? (scaled + parts / 2) / parts : -((-scaled + parts / 2) / parts));
}

} // namespace

Rect DialogUnitsToPixels(const Rect& units)
{
    return {ScaleUnits(units.left, kBaseUnitX, 4), ScaleUnits(units.top, kBaseUnitY, 8),
            ScaleUnits(units.right, kBaseUnitX, 4), ScaleUnits(units.bottom, kBaseUnitY, 8)};
}

Size DialogUnitsToPixels(Size units)
{
    return {ScaleUnits(units.cx, kBaseUnitX, 4), ScaleUnits(units.cy, kBaseUnitY, 8)};
}

Dialog::Dialog(const DialogTemplate& dialogTemplate) : template_(dialogTemplate) {}

Dialog::~Dialog()
{
    // The controls go while the dialog is still a dialog.
    controls_.clear();
}

bool Dialog::MakeWindow(WindowId owner, bool visible)
{
    // Without an owner of its own a dialog belongs to the main window.
    const Application* app = Application::Current();
    if (owner == kNoWindow && app && app->GetMainWindow()) owner = app->GetMainWindow()->Id();
    const Size size = DialogUnitsToPixels(template_.size);
    WindowCreate create;
    create.owner = owner;
    create.text = template_.caption;
    create.rect = {0, 0, size.cx, size.cy};
    create.style =
        kWsPopup | kWsCaption | (template_.toolWindow ? 0 : kWsSysMenu) | (visible ? kWsVisible : 0);
    if (!CreateWindow(create)) return false;
    ended_ = false;
    result_ = 0;
    for (const ControlTemplate& item : template_.controls)
    {
        auto control = std::make_unique<Control>(item.kind);
        WindowCreate child;
        child.parent = this;
        child.text = item.text;
        // Dialog units are counted from the dialog's client area.
        const Rect placed{item.position.x, item.position.y, item.position.x + item.size.cx,
                          item.position.y + item.size.cy};
        child.rect = DialogUnitsToPixels(placed);
        child.style = item.style | kWsVisible;
        child.controlId = item.id;
        if (control->CreateWindow(child)) controls_.push_back(std::move(control));
    }
    return true;
}

int32_t Dialog::DoModal(WindowId owner)
{
    modal_ = true;
    if (!MakeWindow(owner, true)) return -1;
    Application& app = GetApplication();
    const WindowId id = Id();
    Window* ownerWindow = app.FindWindow(GetOwner());
    if (ownerWindow) ownerWindow = ownerWindow->GetTopLevel();
    // The owner is remembered by id, so if it is destroyed during the modal run FindWindow returns
    // nothing and nothing is re-enabled; an owner already disabled is left alone.
    const WindowId disabled = ownerWindow && ownerWindow->IsEnabled() ? ownerWindow->Id() : kNoWindow;
    if (disabled != kNoWindow) ownerWindow->Enable(false);
    app.modalStack_.push_back(this);
    OnInitDialog();
    // The loop is skipped when OnInitDialog already ended the dialog or the application is
    // quitting.
    if (!ended_ && !app.IsQuitting()) app.GetBackend().RunModal(app, *this);
    std::erase(app.modalStack_, this);
    if (Window* again = app.FindWindow(disabled)) again->Enable(true);
    // A dialog that was never ended, for instance when the loop stops for quitting, counts as
    // cancelled.
    const int32_t result = ended_ ? result_ : kIdCancel;
    if (app.FindWindow(id) == this) DestroyWindow();
    return result;
}

bool Dialog::Create(WindowId owner)
{
    modal_ = false;
    if (!MakeWindow(owner, template_.visible)) return false;
    OnInitDialog();
    return true;
}

void Dialog::EndDialog(int32_t result)
{
    result_ = result;
    ended_ = true;
    if (!modal_) Show(false);
}

Control* Dialog::GetControl(int32_t id) const
{
    return dynamic_cast<Control*>(FindChild(id));
}

bool Dialog::SubclassControl(int32_t id, Control& control)
{
    const auto found =
        std::find_if(controls_.begin(), controls_.end(),
                     [id](const std::unique_ptr<Control>& c) { return c->GetControlId() == id; });
    // Fails when the id is not a template control or the replacement already has a window.
    if (found == controls_.end() || control.IsCreated()) return false;
    const Control& old = **found;
    control.kind_ = old.GetKind();
    WindowCreate create;
    create.parent = this;
    create.text = old.GetText();
    create.rect = old.GetRect();
    create.style = old.GetStyle();
    create.controlId = id;
    control.SetCheck(old.GetCheck());
    // The old control is destroyed before the replacement is created, so two children never share
    // the id; the replacement stays owned by the caller.
    controls_.erase(found);
    return control.CreateWindow(create);
}

bool Dialog::UpdateData(bool take)
{
    // The previous flag is restored rather than cleared, so nested exchanges keep it set until the
    // outer one ends.
    const bool wasExchanging = exchanging_;
    exchanging_ = true;
    DataExchange exchange(*this, take);
    DoDataExchange(exchange);
    exchanging_ = wasExchanging;
    return !exchange.Failed();
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange& exchange)
{
    exchange.Exchange(fields_);
}

void Dialog::OnOK()
{
    if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel()
{
    EndDialog(kIdCancel);
}

void Dialog::OnNotify(int32_t control, uint32_t code, std::function<void()> handler)
{
    notifications_[{control, code}] = std::move(handler);
}

bool Dialog::OnCommand(uintptr_t wParam, intptr_t /*lParam*/)
{
    if (exchanging_) return true;
    // The low 16 bits are the control id and the next 16 the notification code, as
    // MakeCommandParam packs them.
    const int32_t id = int32_t(wParam & 0xFFFFu);
    const uint32_t code = uint32_t(wParam >> 16) & 0xFFFFu;
    if (const auto found = notifications_.find({id, code}); found != notifications_.end())
    {
        // Copied before the call, so a handler that re-registers through OnNotify cannot destroy
        // the function while it runs.
        const std::function<void()> handler = found->second;
        handler();
        return true;
    }
    if (code != kBnClicked) return false;
    if (id == kIdOk) OnOK();
    if (id == kIdCancel) OnCancel();
    return id == kIdOk || id == kIdCancel;
}

bool Dialog::PreTranslateMessage(const Message& message)
{
    if (message.message != kWmKeyDown) return false;
    int32_t command = 0;
    if (message.wParam == kVkEscape) command = kIdCancel;
    if (message.wParam == kVkReturn)
    {
        const Control* focused = GetControl(focus_);
        if (focused && focused->GetKind() == ControlKind::Edit && focused->HasStyle(kCsMultiLine))
            return false;
        command = kIdOk;
        // The last button with kCsDefault wins; without one, Return means OK.
        for (const auto& control : controls_)
            if (control->IsButton() && control->HasStyle(kCsDefault)) command = control->GetControlId();
    }
    if (command == 0) return false;
    SendMessage(kWmCommand, MakeCommandParam(uint32_t(command), kBnClicked));
    return true;
}

void Dialog::OnClose()
{
    // Closing goes through the Cancel command, so a notification registered for Cancel clicks also
    // runs on close.
    SendMessage(kWmCommand, MakeCommandParam(kIdCancel, kBnClicked));
}

} // namespace ui
