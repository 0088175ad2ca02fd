#pragma once
// The game a script state's commands act on: its owner binds it with the
// state's scripts. Main thread only.
class krRunningGame;
struct lua_State;

// Null unbinds. The game outlives the binding.
void BindScriptGame(lua_State* state, krRunningGame* game);
// Without a bound game, one that answers as no game does.
krRunningGame& ScriptGame(lua_State* state);
