#pragma once
// Menu functions that animate items store only finite numbers: attributes
// such as "inf" or "nan", or a run of zero length, must not leave a position,
// colour or scale that is not a number (it would never come back).
#include <cmath>

// Keeps the old value when the new one is not finite.
inline void StoreFinite(float& slot, float value)
{
    if (std::isfinite(value)) slot = value;
}
