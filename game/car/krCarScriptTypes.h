#pragma once
// The script types of the car subsystem: "ruvex.Car" and "ruvex.Character".
// Until the car is built, krCarScriptTypesStandIn.cpp stands in for them.
struct lua_State;

void RegisterCarScriptType(lua_State* state);
void RegisterCharacterScriptType(lua_State* state);
