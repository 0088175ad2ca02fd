#pragma once
// Stand-in for the editor's palette until the editor shell is built: the
// factories of the node kinds it offers, each named with its palette text, in
// the palette's order, and what its tool buttons ask of it. Delete when the
// editor shell lands.
#include "editor/krEditNodeFactory.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// In the palette's order.
std::span<krEditNodeFactory* const> EditorPalette();

// What the palette's tool buttons ask of it: mark only the current tool's
// button, and make a tool the current one.
void EditorPaletteRefreshToolChecks();
void EditorPaletteSetCurrentTool(int32_t tool);
// Hears those calls ("RefreshToolChecks" with tool 0, "SetCurrentTool" with the tool).
using krEditorPaletteWatcher = std::function<void(std::string_view call, int32_t tool)>;
void SetEditorPaletteWatcher(krEditorPaletteWatcher watcher);
