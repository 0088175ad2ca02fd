/*
 * A plain menu stack: owned pushes keep the menu alive here until removed, pointer pushes only
 * list it, and removal unlists and, if owned, destroys it.
 */
#include "game/hud/krHUDStandIn.h"

#include <algorithm>

void krHUDStandIn::PushElement(std::unique_ptr<krMenu> element)
{
    elements.push_back(element.get());
    owned_.push_back(std::move(element));
}

void krHUDStandIn::PushElement(krMenu* element)
{
    // Null and already-listed menus are ignored; a new one is enabled and activated.
    if (!element || std::find(elements.begin(), elements.end(), element) != elements.end()) return;
    elements.push_back(element);
    element->enabled = true;
    element->Activate();
}

void krHUDStandIn::RemoveElement(krMenu* element)
{
    const auto found = std::find(elements.begin(), elements.end(), element);
    if (found == elements.end()) return;
    elements.erase(found);
    std::erase_if(owned_, [element](const auto& held) { return held.get() == element; });
}
