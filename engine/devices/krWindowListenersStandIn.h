#pragma once
// Stand-in for the default window-message listeners until the devices subsystem
// is built: it adds none and only tells the watcher that it ran. Delete with the
// other stand-ins of this folder.
#include <functional>

// An empty watcher (the default) hears nothing.
void SetDefaultWindowListenersWatcher(std::function<void()> watcher);
