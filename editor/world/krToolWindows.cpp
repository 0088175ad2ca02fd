/*
 * Keeps tool windows in the game's window list and gives them one shared lifecycle: made over the
 * engine window, listed once shown, unlisted on destroy. The colour chooser is wrapped so that a
 * window can tell whether it survived the chooser's loop.
 */
#include "editor/world/krToolWindows.h"

#include "editor/krEditorGame.h"
#include "editor/world/krToolWindowText.h"
#include "platform/ui/Services.h"

#include <algorithm>

ui::DialogTemplate MakeToolWindowTemplate(int32_t resource, std::span<const krFormControl> controls,
                                          std::span<const krFormButton> buttons)
{
    ui::DialogTemplate made = MakeFormTemplate(resource, "", controls, 2, buttons);
    made.toolWindow = true;
    return made;
}

ui::WindowId EngineWindowForTools()
{
    const std::vector<ui::WindowId>& windows = EditorGameWindows();
    return windows.empty() ? ui::kNoWindow : windows.front();
}

void AddToolWindow(ui::WindowId window)
{
    EditorGameWindows().push_back(window);
}

void RemoveToolWindow(ui::WindowId window)
{
    std::vector<ui::WindowId>& windows = EditorGameWindows();
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found != windows.end()) windows.erase(found);
}

bool IsLiveToolWindow(ui::WindowId window)
{
    const std::vector<ui::WindowId>& windows = EditorGameWindows();
    // kNoWindow never counts as live.
    return window != ui::kNoWindow && std::find(windows.begin(), windows.end(), window) != windows.end();
}

std::optional<ui::ColorRef> ChooseToolColor(const krColor& color)
{
    ui::ColorRequest request;
    request.initial = PackToolColor(color);
    request.fullOpen = true;
    request.owner = EngineWindowForTools();
    return ui::ChooseColor(request);
}

krToolWindow::krToolWindow(const ui::DialogTemplate& made, int32_t& pickers)
    : ui::Dialog(made), pickers_(pickers)
{
    OnNotify(krToolWindowClose, ui::kBnClicked, [this] { OnCloseButton(); });
}

bool krToolWindow::MakeAndShow()
{
    // The window joins the game's windows only after it has been made, so a failed window is never
    // listed.
    if (!Create(EngineWindowForTools())) return false;
    Show(true);
    AddToolWindow(Id());
    return true;
}

void krToolWindow::OnDestroy()
{
    RemoveToolWindow(Id());
    ui::Dialog::OnDestroy();
}

bool krToolWindow::PickColorFrom(const krColor& from, std::optional<ui::ColorRef>& chosen)
{
    // The chooser runs the editor's loop: this window may be gone when it returns.
    const ui::WindowId self = Id();
    // The id and the counter's reference are copied beforehand because this object may be deleted
    // during the chooser, and the decrement must not go through it.
    int32_t& pickers = pickers_;
    ++pickers;
    chosen = ChooseToolColor(from);
    --pickers;
    return IsLiveToolWindow(self);
}

void krToolWindow::OnCloseButton()
{
    // While any chooser of the class is open, Close does nothing. Take runs before the window is
    // destroyed.
    if (pickers_ != 0) return;
    Take();
    DestroyWindow();
}
