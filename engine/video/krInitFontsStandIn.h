#pragma once
// Stand-in for the font system's start until fonts are built: it loads nothing
// and only tells the watcher that it ran. Delete with the other stand-ins of this
// folder.
#include <functional>

// An empty watcher (the default) hears nothing.
void SetInitFontsWatcher(std::function<void()> watcher);
