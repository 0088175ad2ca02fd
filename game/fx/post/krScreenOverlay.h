#pragma once
// The screen overlay's tint at a camera's strength.
#include "engine/core/math/krColor.h"

// The overlay shows only above this strength.
inline constexpr float kOverlayThreshold = 0.1f;

// Every component of the tint scaled by the strength; false, out untouched,
// when the overlay does not show.
inline bool OverlayColour(float strength, const krColor& tint, krColor& out)
{
    if (!(strength > kOverlayThreshold)) return false;
    out = {strength * tint.r, strength * tint.g, strength * tint.b, strength * tint.a};
    return true;
}
