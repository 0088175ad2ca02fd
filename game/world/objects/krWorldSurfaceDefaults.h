#pragma once
// The surface values of world objects that set none of their own, as the game
// settings files give them: reset before each settings file is read, then set
// from its "SurfFriction" and "TireSmoke" elements.
#include <cstdint>

struct krWorldSurfaceDefaults
{
    float friction0 = 1.0f;
    float friction1 = 1.0f;
    int32_t tireSmokeIndex = 0;
};

inline krWorldSurfaceDefaults WorldSurfaceDefaults;
