#pragma once
// The script types of the car subsystem: "ruvex.Car" and "ruvex.Character".
struct lua_State;

void RegisterCarScriptType(lua_State* state);
void RegisterCharacterScriptType(lua_State* state);
