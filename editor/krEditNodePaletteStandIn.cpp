#include "editor/krEditNodePaletteStandIn.h"

#include "editor/krEditCreateChopper.h"

#include <array>
#include <new>
#include <utility>

namespace
{
template <class Node> krMessageReceiver* MakeNode()
{
    return new (std::nothrow) Node;
}

krEditorPaletteWatcher& Watcher()
{
    static krEditorPaletteWatcher watcher;
    return watcher;
}
} // namespace

std::span<const krEditNodeFactory* const> EditorPalette()
{
    static const krEditNodeFactory createChopper(u"Create Chopper", krEditCreateChopper::ClassId,
                                                 &MakeNode<krEditCreateChopper>);
    static const std::array<const krEditNodeFactory*, 1> entries = {&createChopper};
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
