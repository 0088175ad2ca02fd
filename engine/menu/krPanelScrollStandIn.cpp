#include "engine/menu/krPanelScrollStandIn.h"

namespace
{

krPanelScrollWatcher& Watcher()
{
    static krPanelScrollWatcher watcher;
    return watcher;
}

} // namespace

void SetPanelScrollWatcher(krPanelScrollWatcher watcher)
{
    Watcher() = std::move(watcher);
}

int32_t UpdateScrollExtent(krPanel& panel)
{
    if (Watcher()) Watcher()(panel, std::nullopt);
    return 0;
}

void SetScrollPosition(krPanel& panel, float fraction)
{
    if (Watcher()) Watcher()(panel, fraction);
}
