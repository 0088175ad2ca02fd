/*
 * Fits an orthographic box around one depth slice of a view's frustum, measured in a light
 * camera's view space, and then writes that box into a camera. FitShadowCascade returns a
 * krShadowCascade holding both the raw and the texel-snapped bounds. ApplyShadowCascade reads only
 * the snapped sides and the z range from it.
 */
#include "game/fx/lighting/krShadowCascades.h"

#include <algorithm>
#include <array>
#include <cmath>

krShadowCascade FitShadowCascade(const krCamera& view, const krCamera& light, float fov, float nearEnd,
                                 float farEnd, int32_t size)
{
    // The slice works on a copy, so the caller's view camera is left unchanged; its field of view
    // is updated before the slice's clips are set.
    krCamera slice = view;
    slice.fov = fov;
    slice.Update();
    slice.SetFarClip(farEnd);
    slice.SetNearClip(nearEnd);
    std::array<krVertex, 8> corners;
    slice.GetFrustumCorners(corners);

    // The bounds start beyond any coordinate a corner could have, so the first corner sets both
    // the low and the high value on every axis.
    float low[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    float high[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    for (const krVertex& corner : corners)
    {
        const krVertex seen = light.view.TransformPoint(corner);
        const float axes[3] = {seen.x, seen.y, seen.z};
        for (int a = 0; a < 3; ++a)
        {
            low[a] = std::min(low[a], axes[a]);
            high[a] = std::max(high[a], axes[a]);
        }
    }
    const krVertex span = corners[6] - corners[0];
    krShadowCascade cascade;
    cascade.diagonal = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
    cascade.texel = cascade.diagonal / float(size);
    float pad[3];
    // Pad is half the gap between the diagonal and the corners' extent on that axis, so each side
    // grows to one diagonal; for example, a diagonal of 10 and an extent of 6 give a pad of 2.
    for (int a = 0; a < 3; ++a)
        pad[a] = (cascade.diagonal - (high[a] - low[a])) * 0.5f;
    cascade.box[0] = low[0] - pad[0];
    cascade.box[1] = high[0] + pad[0];
    cascade.box[2] = low[1] - pad[1];
    cascade.box[3] = high[1] + pad[1];
    const float t = cascade.texel;
    // Both edges round down to a texel multiple: with a texel of 0.5, 3.7 becomes 3.5 and -3.7
    // becomes -4.0, so the snapped width can differ from the diagonal by one texel.
    const auto snap = [t](float bound) { return std::floor(bound / t) * t; };
    cascade.left = snap(cascade.box[0]);
    cascade.right = snap(cascade.box[1]);
    cascade.bottom = snap(cascade.box[2]);
    cascade.top = snap(cascade.box[3]);
    // Depth is padded like x and y but is not snapped.
    cascade.nearZ = low[2] - pad[2] - 10000.0f;
    cascade.farZ = high[2] + pad[2];
    return cascade;
}

void ApplyShadowCascade(krCamera& ortho, const krShadowCascade& cascade)
{
    ortho.projectionKind = krProjectionKind::OrthoOffCentre;
    ortho.orthoLeft = cascade.left;
    ortho.orthoRight = cascade.right;
    ortho.orthoBottom = cascade.bottom;
    ortho.orthoTop = cascade.top;
    // The camera is updated last, after every bound and clip is set, so its projection is built
    // from the cascade's values.
    ortho.SetNearClip(cascade.nearZ);
    ortho.SetFarClip(cascade.farZ);
    ortho.Update();
}
