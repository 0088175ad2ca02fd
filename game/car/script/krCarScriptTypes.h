#pragma once
// The script types of the car subsystem: "ruvex.Car", which scripts get with
// every car event, and "ruvex.Character", a car's occupant. A handle holds
// the entity's id and finds the entity in the session scene at each call, so
// a handle whose car or character is gone acts as an empty one; the global
// constructors "Car" and "Character" make empty handles.
#include <cstdint>

class krGameWorldAccess;
class krLuaHost;
class krMessageReceiver;
class krNewCar;

// The block of a "ruvex.Car" script value: the car's entity id, 0 for none.
struct krCarScriptValue
{
    int32_t carId = 0;
};

// The block of a "ruvex.Character" script value: the occupant's entity id.
struct krCharacterScriptValue
{
    int32_t characterId = 0;
};

inline constexpr const char* kCarScriptTypeName = "ruvex.Car";
inline constexpr const char* kCharacterScriptTypeName = "ruvex.Character";

void RegisterCarScriptType(krLuaHost& host);
void RegisterCharacterScriptType(krLuaHost& host);

// The car of the id in the world's session scene; null for 0, a gone entity or
// one that is no car.
krNewCar* FindScriptCar(const krGameWorldAccess& world, int32_t carId);
