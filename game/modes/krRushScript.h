#pragma once
// What the rush nodes ask of and tell the HUD script. The player's name goes to
// the index functions as a string value, never into script text, so any name
// is safe. An index answer is a number (rounded to the nearest integer, ties to
// even) or a numeric string; anything else, a missing function or a script
// error (printed by the script host) answers 0, and a number that is no int32
// answers -1, which names no record. The script stack is left as it was.
#include "engine/core/base/krString.h"

#include <cstddef>
#include <cstdint>

class krLuaHost;

// HUD_GetPlayerIndex(name): the player's set-up record.
int32_t AskPlayerIndex(krLuaHost* host, const krString& name);
// HUD_GetControllerIndex(name): the record whose AI byte decides who drives.
int32_t AskControllerIndex(krLuaHost* host, const krString& name);
// HUD_GetCharacterIndex(name, seat): the record of the player in the seat.
int32_t AskCharacterIndex(krLuaHost* host, const krString& name, int32_t seat);

// HUD_AddCar(car, flag), with the car as a "ruvex.Car" value; an error is
// printed and the caller goes on.
void TellHudAddCar(krLuaHost* host, int32_t carId, bool flag);

// Whether the index names one of count records.
inline bool IsRecordIndex(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}
