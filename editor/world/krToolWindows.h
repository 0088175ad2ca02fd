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
