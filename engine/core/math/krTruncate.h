#pragma once
// The one checked conversion from floating point to a 32-bit integer: the whole
// part, toward zero; values beyond the range give its nearest end, NaN gives 0.
// A plain cast of such values is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}
