#pragma once
// Number parsing that ignores the process locale: the decimal point is always '.'.
#include <cstdint>

namespace os
{

// As strtol in base 10 on a NUL-terminated text: leading white space, optional
// sign, digits up to the first other character; 0 without digits. Values beyond
// the 32-bit range clamp to it.
int32_t ParseInt32(const char* text);

// As strtod in the "C" locale (decimal, exponent, hexadecimal, "inf", "nan");
// 0.0 when the text does not start with a number.
double ParseDouble(const char* text);

} // namespace os
