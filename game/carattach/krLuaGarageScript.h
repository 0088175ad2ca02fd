#pragma once
// "ruvex.Garage": a script value that owns one garage (krLuaGarage.h), made by
// Garage(targetName) and ended by the collector. Its methods name the car,
// the character and the animation to show and switch the camera control.
struct lua_State;
class krLuaGarage;
class krRunningGame;

inline constexpr char kGarageScriptType[] = "ruvex.Garage";

// The type, its methods and the global constructor Garage, and the game that
// the host's garages and car script values ask (krScriptGame.h); nothing
// without a host.
void RegisterGarageScriptType(lua_State* state, krRunningGame& game);

// The garage of the script value at index; null for any other value and for a
// garage already collected.
krLuaGarage* ToLuaGarage(lua_State* state, int index);

// Every garage the host's scripts hold lets go of its car, character and
// animation: at shutdown the devices they draw with go before the scripts end.
void ReleaseGarageModels(lua_State* state);
