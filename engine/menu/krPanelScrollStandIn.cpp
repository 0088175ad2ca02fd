#include "engine/menu/krPanelScrollStandIn.h"

#include <map>

namespace
{

std::map<krHandle, krPanelScrollStandIn>& Panels()
{
    static auto& panels = *new std::map<krHandle, krPanelScrollStandIn>;
    return panels;
}

} // namespace

int32_t UpdateScrollExtent(krPanel& panel)
{
    ++Panels()[panel.GetHandle()].extentUpdates;
    return 0;
}

void SetScrollPosition(krPanel& panel, float fraction)
{
    krPanelScrollStandIn& scroll = Panels()[panel.GetHandle()];
    ++scroll.positionChanges;
    scroll.position = fraction;
}

krPanelScrollStandIn GetPanelScrollStandIn(const krPanel& panel)
{
    const auto found = Panels().find(panel.GetHandle());
    return found == Panels().end() ? krPanelScrollStandIn{} : found->second;
}
