#pragma once
// What the editor's live tool windows share: their template (a tool window
// with a "Close" button), their place among the windows in which the game
// keeps running, and the colour chooser they open over the engine window.
#include "editor/dialogs/krFormDialog.h"
#include "engine/core/math/krColor.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <optional>
#include <span>

inline constexpr int32_t krToolWindowClose = 1081;

ui::DialogTemplate MakeToolWindowTemplate(int32_t resource, std::span<const krFormControl> controls,
                                          std::span<const krFormButton> buttons);
// The engine window (the first of the game's windows); none without it.
ui::WindowId EngineWindowForTools();
void AddToolWindow(ui::WindowId window);
// Its first entry.
void RemoveToolWindow(ui::WindowId window);
// Whether the tool window is still open.
bool IsLiveToolWindow(ui::WindowId window);
// The chooser, full open, starting from the colour's red, green and blue.
std::optional<ui::ColorRef> ChooseToolColor(const krColor& color);

// A live tool window: made over the engine window and shown at once, among
// the game's windows while it lives; "Close" takes and ends it unless a
// chooser of its class is open. Deletes itself when its window goes.
class krToolWindow : public ui::Dialog
{
public:
    // Every control into what the window edits.
    void Take() { UpdateData(true); }

protected:
    // pickers: the open choosers of the window's class.
    krToolWindow(const ui::DialogTemplate& made, int32_t& pickers);

    // False when the window could not be made.
    bool MakeAndShow();
    void OnDestroy() override;
    void PostNcDestroy() override { delete this; }
    // The chooser with the class's count raised; false when this window
    // went while it was open (nothing of it may be touched then).
    bool PickColorFrom(const krColor& from, std::optional<ui::ColorRef>& chosen);

private:
    void OnCloseButton();

    int32_t& pickers_;
};
