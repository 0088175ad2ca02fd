#include "game/hud/krHUDStandIn.h"

#include <algorithm>

void krHUDStandIn::PushElement(std::unique_ptr<krMenu> element)
{
    elements.push_back(std::move(element));
}

void krHUDStandIn::RemoveElement(krMenu* element)
{
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [element](const auto& held) { return held.get() == element; });
    if (found != elements.end()) elements.erase(found);
}
