#pragma once
// The arithmetic of the heading-up maps: the heading a camera looks along on
// the ground, the map's turn, the pivot of a map image and its drawing rows,
// and where a world point lands on the map. All in single precision.
#include "engine/core/math/krQuaternion.h"

#include <array>
#include <optional>

// A box of the world's x and z: centre and half extents.
struct krHudMapBox
{
    float cx = 0.0f;
    float cz = 0.0f;
    float hx = 0.0f;
    float hz = 0.0f;
};

// The pixel frame of a map image: the point the map centre goes to and the
// image's size less a 16-pixel margin on each side.
struct krHudMapFrame
{
    float posX = 0.0f;
    float posY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct krHudHeading
{
    float dx = 0.0f;
    float dz = -1.0f;
};

// The horizontal direction the orientation looks along; (0, -1) straight up or down.
krHudHeading HeadingOf(const krQuaternion& q);

// Rows (-dz, -dx) and (dx, -dz); the identity when fixed.
struct krHudMapTurn
{
    float m00 = 1.0f, m01 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f;
};
krHudMapTurn MapTurn(const krHudHeading& heading, bool fixed);

// The image pixel the map point (mx, mz) lies on, the place clamped to the box.
std::array<float, 2> MapPivot(const krHudMapBox& box, float mx, float mz, float imageWidth,
                              float imageHeight);

// Takes the pivot to (posX, posY), turned.
std::array<float, 12> MapImageRows(const krHudMapTurn& turn, const std::array<float, 2>& pivot, float posX,
                                   float posY);

// The world point's offset from (posX, posY) on the map centred on (mx, mz);
// none when the box has no extent along an axis or the offset is no number.
std::optional<std::array<float, 2>> MapOffset(const krHudMapBox& box, const krHudMapFrame& frame,
                                              const krHudMapTurn& turn, float mx, float mz, float px,
                                              float pz);
