#pragma once
// Stand-ins for what the game-start registration wires up from subsystems not
// built yet: the garage script type of the car models and the menu script
// functions. Each only tells the watcher its name.
// Delete each when its subsystem lands.
#include <functional>
#include <string_view>

struct lua_State;

void RegisterMenuScriptFunctions();
void RegisterGarageScriptType(lua_State* state);

// An empty watcher (the default) hears nothing.
using krGameStartCallWatcher = std::function<void(std::string_view call)>;
void SetGameStartCallWatcher(krGameStartCallWatcher watcher);
