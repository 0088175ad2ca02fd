/*
 * Draws the spin axis, speed and start angle for a thrown mesh, and tells a thrown entity its
 * owner through an effect variable message.
 */
#include "game/fx/mesh/krThrownSpin.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMeshEntityMessages.h"

#include <cmath>

krVertex DrawSpinAxis(const krVertex& scaleMin, const krVertex& scaleMax)
{
    const krVertex direction = RandomVector(1.0f, 1.0f);
    const float sx = RandomFloat(scaleMin.x, scaleMax.x);
    const float sy = RandomFloat(scaleMin.y, scaleMax.y);
    const float sz = RandomFloat(scaleMin.z, scaleMax.z);
    // Scaling happens per axis before normalising, so a zero scale flattens the axis. A direction
    // of (0.6, 0, 0.8) with scales (1, 1, 0) becomes (0.6, 0, 0) and then (1, 0, 0).
    return krVertex{direction.x * sx, direction.y * sy, direction.z * sz, 0.0f}.Normalized();
}

krQuaternion TurnAbout(const krVertex& axis, float angle)
{
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    // An angle of pi gives w = cos(pi/2) = 0, a half turn.
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

krThrownSpin DrawThrownSpin(const krVertex& scaleMin, const krVertex& scaleMax, float speed0, float speed1,
                            float start0, float start1)
{
    krThrownSpin spin;
    spin.axis = DrawSpinAxis(scaleMin, scaleMax);
    // The speed is drawn after the axis and before the angle; this order is what consumers of the
    // random sequence see.
    spin.speed = RandomFloat(speed0, speed1);
    spin.roll = TurnAbout(spin.axis, RandomFloat(start0, start1));
    return spin;
}

void SendThrownOwner(krMessageReceiver& entity, int32_t ownerId)
{
    // Owner 0 stands for no owner, so no message is sent.
    if (ownerId == 0) return;
    const krString owner = krString::Format(u"%d", ownerId);
    // The message holds the string's buffer, which stays valid because owner lives until this
    // function returns.
    krUpdateEffectVarData variable{EffectVarOwnerId(), owner.CStr()};
    krSendMessage<krUpdateEffectVar>(entity, variable);
}
