#pragma once
// One shadow cascade's orthographic box: a slice of a view's frustum seen from
// the light's camera, widened to the slice's diagonal on every axis and
// snapped to whole texels, so that its edges stay still while the view turns
// and moves.
#include "game/camera/krCamera.h"

#include <cstdint>

struct krShadowCascade
{
    // The slice's diagonal (corner 0 to corner 6) and one texel of it.
    float diagonal = 0.0f;
    float texel = 0.0f;
    // Before snapping: each side diagonal long.
    float box[4] = {}; // left, right, bottom, top
    // Whole multiples of texel.
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    // Pulled 10000 towards the light, so that casters before the slice draw.
    float nearZ = 0.0f;
    float farZ = 0.0f;
};

// The slice [nearEnd, farEnd] of view seen with the field of view fov
// (radians, not clamped), in the view space of light, for size texels.
krShadowCascade FitShadowCascade(const krCamera& view, const krCamera& light, float fov, float nearEnd,
                                 float farEnd, int32_t size);
// ortho becomes the off-centre orthographic camera of the cascade, updated.
void ApplyShadowCascade(krCamera& ortho, const krShadowCascade& cascade);
