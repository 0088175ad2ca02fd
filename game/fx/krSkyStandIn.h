#pragma once
// Stand-in for the sky until the sky is built: the sun position the lens-flare
// tools turn and save, the folder the sky was read from and its flare flag.
// Delete when krSky lands.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krSky
{
public:
    // The level's sky; null when there is none.
    static krSky*& Current()
    {
        static krSky* current = nullptr;
        return current;
    }

    krVertex sunPosition;
    // Empty: none.
    krString folder;
    uint8_t flareFlag = 0;
};
