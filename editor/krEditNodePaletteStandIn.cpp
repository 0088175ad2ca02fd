#include "editor/krEditNodePaletteStandIn.h"

#include "editor/krEditCreateChopper.h"

#include <utility>

namespace
{

krEditorPaletteWatcher& Watcher()
{
    static krEditorPaletteWatcher watcher;
    return watcher;
}
} // namespace

std::span<krEditNodeFactory* const> EditorPalette()
{
    struct ChopperFactory : krEditNodeFactoryOf<krEditCreateChopper>
    {
        ChopperFactory() { name = krString(u"Create Chopper"); }
    };
    static ChopperFactory createChopper;
    static krEditNodeFactory* const entries[] = {&createChopper};
    return entries;
}

void EditorPaletteRefreshToolChecks()
{
    if (Watcher()) Watcher()("RefreshToolChecks", 0);
}

void EditorPaletteSetCurrentTool(int32_t tool)
{
    if (Watcher()) Watcher()("SetCurrentTool", tool);
}

void SetEditorPaletteWatcher(krEditorPaletteWatcher watcher)
{
    Watcher() = std::move(watcher);
}
