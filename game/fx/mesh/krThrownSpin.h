#pragma once
// What the mesh-throwing kinds share for each mesh they throw: its spin drawn
// from the kind's ranges, and its owner told as an effect variable.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krMessageReceiver;

struct krThrownSpin
{
    // A unit vector; (0, 0, -1) when the scales make it zero.
    krVertex axis;
    float speed = 0.0f;
    // The start angle about the axis.
    krQuaternion roll;
};

// A random direction with its x, y, z scaled by values drawn from
// [scaleMin, scaleMax], made unit; (0, 0, -1) when the scales make it zero.
krVertex DrawSpinAxis(const krVertex& scaleMin, const krVertex& scaleMax);

// The turn by angle about a unit axis.
krQuaternion TurnAbout(const krVertex& axis, float angle);

// Draws the axis as DrawSpinAxis does, then the speed and the start angle.
krThrownSpin DrawThrownSpin(const krVertex& scaleMin, const krVertex& scaleMax, float speed0, float speed1,
                            float start0, float start1);

// "OwnerID" as decimal text; nothing for owner 0.
void SendThrownOwner(krMessageReceiver& entity, int32_t ownerId);
