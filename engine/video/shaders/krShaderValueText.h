#pragma once
// How shader description files write numbers in attribute values: a decimal
// integer or floating-point number after leading blanks, read up to the first
// character that cannot continue it; text without a number reads as 0.
#include "engine/core/base/krString.h"

#include <cstdint>

// Beyond 32 bits the nearest 32-bit value.
int32_t ReadShaderInt(const krString& text);
// Decimal digits only (no "nan", "inf" or hexadecimal); beyond the float range
// the largest float of that sign.
float ReadShaderFloat(const krString& text);
