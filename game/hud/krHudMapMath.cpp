/*
 * The plane math that places the level map: a camera's ground heading, the turn it gives the map,
 * where the camera sits on the map image, the sprite rows that draw the image, and a world point's
 * offset from the map centre in frame pixels.
 */
#include "game/hud/krHudMapMath.h"

#include <algorithm>
#include <cmath>

krHudHeading HeadingOf(const krQuaternion& q)
{
    const float hx = 2.0f * (q.x * q.z - q.w * q.y);
    const float hz = 1.0f - 2.0f * q.x * q.x - 2.0f * q.y * q.y;
    const float t = std::sqrt(hx * hx + hz * hz);
    // A camera looking straight up or down has no ground heading and gets (0, -1); the identity
    // gives (0, 1).
    if (t == 0.0f) return {0.0f, -1.0f};
    return {hx / t, hz / t};
}

krHudMapTurn MapTurn(const krHudHeading& heading, bool fixed)
{
    if (fixed) return {};
    // Heading (0, 1) gives m00 = -1, m11 = -1 and zero off the diagonal, a half turn; a fixed map
    // takes the default turn.
    return {-heading.dz, -heading.dx, heading.dx, -heading.dz};
}

std::array<float, 2> MapPivot(const krHudMapBox& box, float mx, float mz, float imageWidth, float imageHeight)
{
    const float width = imageWidth - 32.0f;
    const float height = imageHeight - 32.0f;
    // A box without extent puts the pivot on the centre line.
    const auto place = [](float value, float centre, float half)
    {
        // Box cx 0, hx 100 and mx 50 give u = 0.75; with a 288-wide image (256 drawable) the
        // pivot's x is 0.75·256 - 128 + 144 = 208. A value off a zero-extent box divides to an
        // infinity, which the clamp takes to 0 or 1.
        const float u = (value - (centre - half)) / (half * 2.0f);
        return std::isnan(u) ? 0.5f : std::clamp(u, 0.0f, 1.0f);
    };
    const float u = place(mx, box.cx, box.hx);
    const float v = place(mz, box.cz, box.hz);
    return {(u * width - width * 0.5f) + imageWidth * 0.5f,
            -(v * height - height * 0.5f) + imageHeight * 0.5f};
}

std::array<float, 12> MapImageRows(const krHudMapTurn& turn, const std::array<float, 2>& pivot, float posX,
                                   float posY)
{
    const float pu = pivot[0];
    const float pv = pivot[1];
    // The translation sends the pivot to (posX, posY): turn·pivot plus (posX - turn·pivot).
    return {turn.m00, turn.m01, 0.0f, posX - (turn.m00 * pu + turn.m01 * pv),
            turn.m10, turn.m11, 0.0f, posY - (turn.m10 * pu + turn.m11 * pv),
            0.0f,     0.0f,     1.0f, 0.0f};
}

std::optional<std::array<float, 2>> MapOffset(const krHudMapBox& box, const krHudMapFrame& frame,
                                              const krHudMapTurn& turn, float mx, float mz, float px,
                                              float pz)
{
    // Checked first so no division by zero reaches the offsets.
    if (box.hx == 0.0f || box.hz == 0.0f) return std::nullopt;
    // With hx 100 and frame width 256, a point 50 past the centre in x gives du = 0.5·128 = 64; dv
    // is negated, so a larger z gives a smaller value before the turn.
    const float du = ((px - box.cx) / box.hx - (mx - box.cx) / box.hx) * (frame.width * 0.5f);
    const float dv = -((pz - box.cz) / box.hz - (mz - box.cz) / box.hz) * (frame.height * 0.5f);
    const float ex = turn.m00 * du + turn.m01 * dv;
    const float ey = turn.m10 * du + turn.m11 * dv;
    if (std::isnan(ex) || std::isnan(ey)) return std::nullopt;
    return std::array<float, 2>{ex, ey};
}
