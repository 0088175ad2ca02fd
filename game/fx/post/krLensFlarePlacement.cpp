/*
 * Computes the lens flare's numbers without using a device. It finds the sun's world position from
 * the camera and the flare direction. It places the five sprite centres on a virtual screen from
 * the sun's projected pixel. It also gives the flare alpha for a fade and reads the scale from
 * settings.
 */
#include "game/fx/post/krLensFlarePlacement.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krTruncate.h"

#include <cmath>

namespace
{
constexpr float kFlareVirtualWidth = 832.0f;
constexpr float kFlareVirtualHeight = 456.0f;
constexpr float kFlareSunDistance = 10000.0f;
constexpr float kFlareMaxScale = 16.0f;
} // namespace

bool HasSunDirection(const krVertex& d)
{
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    // A NaN or infinite component makes the sum non-finite, and an all-zero vector gives 0, so
    // both are refused.
    return std::isfinite(squared) && squared > 0.0f;
}

krVertex FlareSunPosition(const krVertex& camera, float rotationY, const krVertex& d)
{
    const float c = std::cos(rotationY), s = std::sin(rotationY);
    // Rotation about the vertical axis, keeping y. E.g. rotationY = pi/2 (c 0, s 1) turns d = (1,
    // 0, 0) into (0, 0, -1).
    const krVertex turned{c * d.x + s * d.z, d.y, -s * d.x + c * d.z, 0.0f};
    return {camera.x + kFlareSunDistance * turned.x, camera.y + kFlareSunDistance * turned.y,
            camera.z + kFlareSunDistance * turned.z, 0.0f};
}

krFlarePlacement PlaceFlares(float px, float py, const float viewport[4], float scale)
{
    const float left = viewport[0], top = viewport[1], right = viewport[2], bottom = viewport[3];
    krFlarePlacement placed;
    // Scale 2 gives a virtual screen of 416 x 228.
    const float vw = kFlareVirtualWidth / scale, vh = kFlareVirtualHeight / scale;
    placed.virtualSize = {vw, vh};
    // Pixels become virtual units through pixels per unit. E.g. a 1664-pixel viewport at scale 1
    // (vw 832) has 2 pixels per unit, so px 832 maps to u 416.
    const float u = px / ((right - left) / vw);
    const float v = py / ((bottom - top) / vh);
    const float cx = 0.5f * vw + left, cy = 0.5f * vh + top;
    // This is half the step from the sun to the centre, truncated toward zero, which puts one
    // ghost halfway to the centre and one as far past it. E.g. cx 416 and u 100 give dx 158, so
    // the ghosts sit at 258 and 574.
    const float dx = float(TruncateToInt32((cx - u) * 0.5f));
    const float dy = float(TruncateToInt32((cy - v) * 0.5f));
    const float before[5][2] = {{u, v},
                                {u + dx, v + dy},
                                {cx, cy},
                                {cx + dx, cy + dy},
                                // The difference of two whole parts may leave the 32-bit range.
                                {float(int64_t(TruncateToInt32(vw)) - TruncateToInt32(u)),
                                 float(int64_t(TruncateToInt32(vh)) - TruncateToInt32(v))}};
    for (size_t k = 0; k < 5; ++k)
        placed.positions[k] = {before[k][0] - left, before[k][1] - top};
    // A NaN fails every comparison, so it gives no ghosts.
    placed.ghosts = left <= u && u < right && top <= v && v < bottom;
    return placed;
}

float FlareAlpha(float fade)
{
    // Taking the reciprocal of the inverse square root leaves sqrt(fade / 5). E.g. fade 1.25 gives
    // about 0.5.
    return 1.0f / krFastInverseSqrt(fade / 5.0f);
}

float ReadFlareScale(const krPropertyTable& settings)
{
    if (!settings.HasW(u"LensflareScale")) return 1.0f;
    const float scale = settings.Get(u"LensflareScale").GetFloat(1.0f);
    // A NaN fails both tests and is refused; 16 is accepted and 0 is not.
    if (scale > 0.0f && scale <= kFlareMaxScale) return scale;
    krConsoleHub::Printf("^1LensflareScale %f refused: above 0 and at most 16; 1 is used", double(scale));
    return 1.0f;
}
