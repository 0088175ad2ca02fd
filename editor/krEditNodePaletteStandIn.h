#pragma once
// Stand-in for the editor's palette window until the editor shell is built:
// what its tool buttons ask of it. Delete when the editor shell lands.
#include <cstdint>
#include <functional>
#include <string_view>

// Mark only the current tool's button; make a tool the current one.
void EditorPaletteRefreshToolChecks();
void EditorPaletteSetCurrentTool(int32_t tool);
// Hears those calls ("RefreshToolChecks" with tool 0, "SetCurrentTool" with the tool).
using krEditorPaletteWatcher = std::function<void(std::string_view call, int32_t tool)>;
void SetEditorPaletteWatcher(krEditorPaletteWatcher watcher);
