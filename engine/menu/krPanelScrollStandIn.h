#pragma once
// Stand-in for panel scrolling until the GUI widgets are built: nothing scrolls;
// the watcher only hears what was asked of which panel. Delete with
// krPanelScrollStandIn.cpp.
#include "engine/menu/krPanelScroll.h"

#include <functional>
#include <optional>

// position: SetScrollPosition's fraction; none for UpdateScrollExtent.
using krPanelScrollWatcher = std::function<void(const krPanel& panel, std::optional<float> position)>;
// An empty watcher (the default) hears nothing.
void SetPanelScrollWatcher(krPanelScrollWatcher watcher);
