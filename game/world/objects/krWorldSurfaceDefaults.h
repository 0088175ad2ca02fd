#pragma once
// The surface values of world objects that set none of their own, as the game
// settings files give them: kept by the level's world render, reset before the
// settings files are read, then set from their "SurfFriction" and "TireSmoke"
// elements.
#include <cstdint>

struct krWorldSurfaceDefaults
{
    float friction0 = 1.0f;
    float friction1 = 1.0f;
    int32_t tireSmokeIndex = 0;
};
