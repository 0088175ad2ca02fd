// What a following camera asks the helicopter: where it is and how the view
// turns (half a turn about its own up axis, so that the camera looks along
// the nose), the type's camera records by index, and a dead helicopter's
// override of the camera mode.
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"

#include <cmath>
#include <numbers>

namespace
{
// The camera mode that circles a wreck.
constexpr int32_t kWreckCameraMode = 9;

// q times the rotation by half a turn about the local y axis.
krQuaternion TurnedAboutUp(const krQuaternion& q)
{
    const float a = std::numbers::pi_v<float> * 0.5f;
    const float ry = std::sin(a);
    const float rw = std::cos(a);
    return {q.x * rw - q.z * ry, q.w * ry + q.y * rw, q.x * ry + q.z * rw, q.w * rw - q.y * ry};
}

krCamMode* ChopperCameraRecord(krChopperDefinition* definition, int32_t index)
{
    if (!definition || index < 0 || size_t(index) >= definition->cameras.size()) return nullptr;
    return &definition->cameras[size_t(index)];
}
} // namespace

void krChopper::OnCamOrientation(krCamOrientationData& answer)
{
    answer.targetPosition = position;
    answer.attachedOrientation = answer.chaseOrientation = TurnedAboutUp(orientation);
    krVertex world = orientation.ToMatrix() * localVelocity;
    world.w = 0.0f;
    answer.vector = world;
}

void krChopper::OnCamModeOverride(krCamModeOverrideData& answer)
{
    if (health > 0.0f) return;
    answer.mode = kWreckCameraMode;
    answer.reposition = 0;
    answer.useRay = 0;
}

void krChopper::OnCamMode(krCamMode& answer)
{
    if (const krCamMode* record = ChopperCameraRecord(definition, answer.mode)) answer = *record;
}

void krChopper::OnCamEdit(krCamEditData& answer)
{
    if (krCamMode* record = ChopperCameraRecord(definition, answer.index)) answer.settings = record;
}

void krChopper::OnCamSave()
{
    if (definition) SaveChopperCameras(*definition);
}
