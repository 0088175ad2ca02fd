#pragma once
// The lens flare's numbers, apart from any device: the sun's position for a
// camera, the five sprite positions on the flare's virtual screen, the alpha
// of a fade and the configured scale.
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>

class krPropertyTable;

struct krFlarePlacement
{
    // The virtual screen: 832 x 456 units divided by the scale.
    std::array<float, 2> virtualSize{};
    // Sprite k's centre, in virtual units, moved by the viewport's top-left.
    std::array<std::array<float, 2>, 5> positions{};
    // Whether the sun's projected point lies in the viewport, so that the four
    // ghosts are drawn beside the glow.
    bool ghosts = false;
};

// Whether the sky gives the sun a way: a direction that is finite and not 0
// (a missing or short flare file leaves it at 0). Without one no flare is drawn.
bool HasSunDirection(const krVertex& flareDirection);

// camera + 10000 x the flare direction turned about the vertical axis by
// rotationY radians.
krVertex FlareSunPosition(const krVertex& camera, float rotationY, const krVertex& flareDirection);

// The sprites for the sun projected at pixel (px, py) of a viewport (left,
// top, right, bottom, in pixels) at that scale. A point far off the screen
// (or not finite) places its mirrored ghost at the end of the range.
krFlarePlacement PlaceFlares(float px, float py, const float viewport[4], float scale);

// The square root of fade / 5 through the fast inverse square root, so at
// most 0.4472137.
float FlareAlpha(float fade);

// "LensflareScale": 1 when unset; a value outside (0, 16] reads 1 with a
// console line.
float ReadFlareScale(const krPropertyTable& settings);
