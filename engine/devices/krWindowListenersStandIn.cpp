/*
 * Keeps one optional callback in a function-local static: setting replaces it, and creating the
 * default listeners only calls it.
 */
#include "engine/devices/krWindowListenersStandIn.h"
#include "engine/devices/krWindowListeners.h"

namespace
{
std::function<void()>& ListenersWatcher()
{
    static std::function<void()> watcher;
    return watcher;
}
} // namespace

void CreateDefaultWindowListeners()
{
    // With no watcher set, the call does nothing.
    if (ListenersWatcher()) ListenersWatcher()();
}

void SetDefaultWindowListenersWatcher(std::function<void()> watcher)
{
    ListenersWatcher() = std::move(watcher);
}
