#pragma once
// The attributes that set a value element's value, by the value's type:
// "Value" (dword, float, string), "Time" (dword: seconds, 60 ticks each),
// "Angle" (float: degrees, kept in radians), "x" "y" "z" (vertex), "00" to "22"
// (3x3 matrix) and "00" to "23" (3x4 matrix) by row and column, "r" "g" "b" "a"
// (colour). Numbers are read in the "C" locale; others are ignored.
#include "engine/vscript/compiler/krScriptCompilerRecords.h"

void SetScriptValue(krScriptValueEntry& value, const char** attributes);

// Seconds as scheduler ticks, 60 a second, truncated toward zero; what has no
// number of ticks (NaN, beyond the 32-bit range) gives the nearest.
int32_t ScriptTimeTicks(const char* seconds);
// Degrees as radians in single precision.
float ScriptAngleRadians(const char* degrees);
