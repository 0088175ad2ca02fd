#pragma once
// "ruvex.Garage": a script value that owns one garage (krLuaGarage.h), made by
// Garage(targetName) and ended by the collector. Its methods name the car,
// the character and the animation to show and switch the camera control.
struct lua_State;

inline constexpr char kGarageScriptType[] = "ruvex.Garage";

// The type, its methods and the global constructor Garage; nothing without a
// host.
void RegisterGarageScriptType(lua_State* state);
