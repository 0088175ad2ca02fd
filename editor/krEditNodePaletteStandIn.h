#pragma once
// Stand-in for the editor's palette until the editor shell is built: the
// entries it lists, each a factory of a new editor node that the editor's
// mission reader also uses for the run-time kind's class id. Delete when the
// editor shell lands.
#include "game/missions/krSerializeFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

class krEditNodeFactory : public krSerializeFactory
{
public:
    krEditNodeFactory(const char16_t* label, int32_t classId, krMessageReceiver* (*make)())
        : krSerializeFactory(classId), label(label), make_(make)
    {
    }
    // What make_ makes is handed over.
    std::unique_ptr<krMessageReceiver> Create() const override
    {
        return std::unique_ptr<krMessageReceiver>(make_());
    }

    // What the palette shows.
    const char16_t* const label;

private:
    krMessageReceiver* (*make_)();
};

// In the palette's order.
std::span<const krEditNodeFactory* const> EditorPalette();

// What the palette's tool buttons ask of it: mark only the current tool's
// button, and make a tool the current one.
void EditorPaletteRefreshToolChecks();
void EditorPaletteSetCurrentTool(int32_t tool);
// Hears those calls ("RefreshToolChecks" with tool 0, "SetCurrentTool" with the tool).
using krEditorPaletteWatcher = std::function<void(std::string_view call, int32_t tool)>;
void SetEditorPaletteWatcher(krEditorPaletteWatcher watcher);
