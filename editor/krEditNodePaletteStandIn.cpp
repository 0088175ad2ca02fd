/*
 * Routes the palette's two calls to one program-wide watcher, kept in a function-local static that
 * can be replaced at any time; with no watcher set, each call does nothing.
 */
#include "editor/krEditNodePaletteStandIn.h"

#include <utility>

namespace
{

krEditorPaletteWatcher& Watcher()
{
    static krEditorPaletteWatcher watcher;
    return watcher;
}
} // namespace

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
