#pragma once
// Stand-ins for what the game-start registration wires up from subsystems not
// built yet: the menu script functions. It only tells the watcher its name.
// Delete it when its subsystem lands.
#include <functional>
#include <string_view>

void RegisterMenuScriptFunctions();

// An empty watcher (the default) hears nothing.
using krGameStartCallWatcher = std::function<void(std::string_view call)>;
void SetGameStartCallWatcher(krGameStartCallWatcher watcher);
