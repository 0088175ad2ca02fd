#pragma once
// Menu items that scripts let go of while the menus walk their items (a
// click's script deleting entries of the list it stands in, or that list) live
// on until the outermost walk ends, so that no walk touches a deleted item;
// outside a walk they are deleted at once. The menus' frames and the panel
// click are walks. Main thread only.
#include "engine/menu/krGameMenuItem.h"

#include <cstddef>
#include <memory>

// Deletes the item now, or when the walk under way ends.
void RetireMenuItem(std::unique_ptr<krGameMenuItem> item);
// Takes the item at the index out of the list and retires it.
void RetireMenuItemAt(krMenuItemList& list, size_t index);
// Items waiting for the walk to end.
size_t RetiredMenuItemCount();

// While one lives, retired items wait; the end of the outermost deletes them.
class krMenuItemWalk
{
public:
    krMenuItemWalk();
    ~krMenuItemWalk();
    krMenuItemWalk(const krMenuItemWalk&) = delete;
    krMenuItemWalk& operator=(const krMenuItemWalk&) = delete;
};
