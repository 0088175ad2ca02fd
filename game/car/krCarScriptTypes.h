#pragma once
// The script types of the car subsystem: "ruvex.Car" and "ruvex.Character".
// Until the car is built, krCarScriptTypesStandIn.cpp stands in for them.
#include <cstdint>

struct lua_State;

// The block of a "ruvex.Car" script value: the car's entity id, 0 for none.
struct krCarScriptValue
{
    int32_t carId = 0;
};

inline constexpr const char* kCarScriptTypeName = "ruvex.Car";

void RegisterCarScriptType(lua_State* state);
void RegisterCharacterScriptType(lua_State* state);
