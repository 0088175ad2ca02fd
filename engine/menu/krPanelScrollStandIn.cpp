/*
 * Sends the panel-scroll calls to one process-wide watcher function and scrolls nothing;
 * UpdateScrollExtent reports no position and returns 0, and SetScrollPosition reports its
 * fraction.
 */
#include "engine/menu/krPanelScrollStandIn.h"

namespace
{

// Never destroyed, so that a call during exit finds it.
krPanelScrollWatcher& PanelScrollWatcher()
{
    static auto& watcher = *new krPanelScrollWatcher;
    return watcher;
}

} // namespace

void SetPanelScrollWatcher(krPanelScrollWatcher watcher)
{
    // Replaces any earlier watcher; an empty function silences the calls.
    PanelScrollWatcher() = std::move(watcher);
}

int32_t UpdateScrollExtent(krPanel& panel)
{
    // An empty watcher is never called, so the calls do nothing.
    if (PanelScrollWatcher()) PanelScrollWatcher()(panel, std::nullopt);
    return 0;
}

void SetScrollPosition(krPanel& panel, float fraction)
{
    if (PanelScrollWatcher()) PanelScrollWatcher()(panel, fraction);
}
