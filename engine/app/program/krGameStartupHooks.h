#pragma once
// What start-up asks of the game once the engine has its devices: the game's
// video options apply the player's video mode, which creates the renderer. The
// game sets the hook before start-up; without one no renderer is created.
#include <functional>

class krLuaHost;

using krVideoModeApplier = void (*)();

void SetVideoModeApplier(krVideoModeApplier applier);
// Runs the applier, when there is one.
void ApplyVideoModeHook();

// What start-up asks of the game once the engine is initialised (with its
// devices, when there is a window): the game-start commands. Without a
// registrar nothing is registered.
using krGameStartRegistrar = std::function<void(krLuaHost& host)>;
void SetGameStartRegistrar(krGameStartRegistrar registrar);
void RegisterGameStartHook(krLuaHost& host);

// What shutdown asks of the game: remove the running game before the devices
// go. Without a hook nothing is asked.
using krGameRemover = std::function<void()>;
void SetGameRemover(krGameRemover remover);
void RemoveGameHook();
