#pragma once
// The game that the car's script functions of one script host ask. Whoever
// runs a game with the host binds it; a host without one answers as no game.
struct lua_State;
class krRunningGame;

// The game must outlive the host's scripts or be bound again.
void BindCarScriptGame(lua_State* state, krRunningGame& game);
krRunningGame& CarScriptGame(lua_State* state);
