#pragma once
// The game the editor runs beside: the current game layer's running game,
// which nodes the editor makes belong to. Null while no game layer runs; the
// editor then makes nodes that belong to none.
class krRunningGame;

krRunningGame* CurrentGameLayerOrNull();
void SetCurrentGameLayer(krRunningGame* game);
// Back to the engine's start folder when a game runs (a file dialog may have moved it).
void RestoreGameWorkingDirectory();
