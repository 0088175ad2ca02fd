/*
 * A light that keeps its maker's settings, switched on and kept across game resets. Each update
 * fades its colour between two values over its lifetime and switches it off when that lifetime
 * ends. It follows the placement it is sent, and an effect variable can set its intensity.
 */
#include "game/fx/krEffectLightStandIn.h"

#include <algorithm>

krEffectLight::krEffectLight()
{
    enabled = true;
    keepOnReset = true;
}

void krEffectLight::OnUpdate(krUpdateData* update)
{
    // Example: ttl 10, start 2 and speed 1 give a span of 8, so at age 6 the light is halfway
    // between the two colours; with speed 2 the span is 16 and it is a quarter of the way.
    const float span = (ttl - start) * speed;
    // A lifetime that is over (or was none) shows the second colour.
    const float t = span > 0.0f ? std::clamp((age - start) / span, 0.0f, 1.0f) : 1.0f;
    diffuse.r = diffuse0.r + (diffuse1.r - diffuse0.r) * t;
    diffuse.g = diffuse0.g + (diffuse1.g - diffuse0.g) * t;
    diffuse.b = diffuse0.b + (diffuse1.b - diffuse0.b) * t;
    // Intensity scales only the alpha, not the colour channels.
    diffuse.a = (diffuse0.a + (diffuse1.a - diffuse0.a) * t) * intensity;
    // Age advances after the colour is computed, so the first update shows age 0.
    age += update->stepTime;
    if (age >= ttl) Disable();
}

void krEffectLight::OnUpdateOrientation(krUpdateOrientationData* data)
{
    position = data->transform.TransformPoint(localPosition);
    krQuaternion placement;
    placement.FromMatrix(data->transform);
    // The local orientation is applied inside the placement's frame.
    rotation = placement * localOrientation;
}

void krEffectLight::OnUpdateEffectVar(krUpdateEffectVarData* data)
{
    // Without an intensity variable, effect variables leave the intensity as it is.
    if (intensityVar && *intensityVar == data->variableId) intensity = WStrToFloat(data->value);
}
