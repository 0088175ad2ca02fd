#include "editor/krEditNodePaletteStandIn.h"

#include "editor/krEditCreateChopper.h"

#include <array>
#include <new>

namespace
{
template <class Node> krMessageReceiver* MakeNode()
{
    return new (std::nothrow) Node;
}
} // namespace

std::span<const krEditNodeFactory* const> EditorPalette()
{
    static const krEditNodeFactory createChopper(u"Create Chopper", krEditCreateChopper::ClassId,
                                                 &MakeNode<krEditCreateChopper>);
    static const std::array<const krEditNodeFactory*, 1> entries = {&createChopper};
    return entries;
}
