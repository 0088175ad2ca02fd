/*
 * Reads a rotator's axis and rate from node properties. On each update it turns the node's
 * rotation by a quaternion step about that axis.
 */
#include "game/carattach/krMeshObjectRotator.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krSubMesh.h"

#include <cmath>

void krMeshObjectRotator::Read(const krPropertyTable& properties)
{
    const krVertex given{properties.Get(u"AxisX").GetFloat(0.0f), properties.Get(u"AxisY").GetFloat(0.0f),
                         properties.Get(u"AxisZ").GetFloat(0.0f), 0.0f};
    axis = given.Normalized();
    angle = properties.Get(u"Angle").GetFloat(0.0f);
}

void krMeshObjectRotator::Update(float step)
{
    // A unit quaternion uses half the angle: a rate of 2 rad/s and a step of 0.5 s give h 0.5,
    // which is a turn of 1 radian.
    const float h = angle * step * 0.5f;
    const float s = std::sin(h);
    const krQuaternion turn{axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    // The step on the left: a turn about the axis in the parent's space.
    node_->rotation = turn * node_->rotation;
}
