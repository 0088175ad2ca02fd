// The turret's step: the parent's pose, the target's lead, the turn toward the
// aim direction within the limits, and the node written back.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krSubMesh.h"
#include "game/weapons/krTurret.h"

#include <cmath>

namespace
{
constexpr float kTurretPi = 3.1415927f;
constexpr float kTurretTwoPi = 6.2831855f;
// Seconds the target's velocity leads its position.
constexpr float kTargetLead = 0.5f;
// Beyond this the angle is brought near the range at once, so no limit or
// step from a definition makes the wrap below count for long.
constexpr float kTurretFarAngle = 64.0f * kTurretPi;

float WrapTurretAngle(float angle)
{
    if (!std::isfinite(angle)) return 0.0f;
    if (std::fabs(angle) > kTurretFarAngle) angle = std::remainder(angle, kTurretTwoPi);
    while (angle > kTurretPi)
        angle -= kTurretTwoPi;
    while (angle < -kTurretPi)
        angle += kTurretTwoPi;
    return angle;
}

// atan2 in double precision, stored as float; NaN counts as 0.
float TurretAtan2(float y, float x)
{
    const float angle = float(std::atan2(double(y), double(x)));
    return std::isnan(angle) ? 0.0f : angle;
}

// Below the minimum gives the minimum, else above the maximum the maximum.
float ClampTurretAngle(float angle, float minimum, float maximum)
{
    if (angle < minimum) return minimum;
    if (angle > maximum) return maximum;
    return angle;
}

krMatrix33 AxisRotation(float x, float y, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return krQuaternion{x * s, y * s, 0.0f, std::cos(angle * 0.5f)}.ToMatrix();
}

bool VariableIsSet(const krPropertyTable& settings, const char16_t* name)
{
    return settings.HasW(name) && settings.Get(name).GetInt(0) != 0;
}
} // namespace

krVertex TurretDirection(const krVertex& from, const krVertex& to)
{
    const krVertex d = to - from;
    const float length = d.Length();
    if (!(length > 0.0f)) return {0.0f, 0.0f, -1.0f, 0.0f};
    return {d.x / length, d.y / length, d.z / length, 0.0f};
}

float StepTurretAngle(float current, float wanted, float step)
{
    // An unlimited speed over a zero step turns nothing.
    if (std::isnan(step)) step = 0.0f;
    float d = wanted - current;
    if (d > kTurretPi) d -= kTurretTwoPi;
    if (d < -kTurretPi) d += kTurretTwoPi;
    if (d > step) d = step;
    if (d < -step) d = -step;
    return WrapTurretAngle(current + d);
}

krMatrix34 krTurret::ParentTransform()
{
    krOrientationData answer{};
    if (!parent_ ||
        parent_->HandleMessage(krOrientation::ClassId, &answer, int32_t(sizeof(answer)), 0, 0) == 0)
        return krMatrix34::Identity;
    return krMatrix34::FromRotation(answer.orientation.ToMatrix(), answer.position);
}

krMatrix34 krTurret::RestWorld()
{
    return ownerWorld * ParentTransform() * restTransform;
}

void krTurret::FollowTarget(const krVertex& pivot)
{
    krMessageReceiver* target = krScene::GetEntity(GetOwnerScene(), targetId);
    if (targetId == 0 || !target) return;
    krTargetMessageData answer{};
    if (krSendMessage<krTargetMessage>(*target, answer) == 0) return;
    aimDirection = TurretDirection(pivot, answer.position + answer.velocity * kTargetLead);
}

void krTurret::TurnToward(const krMatrix33& restWorldRotation, float dt)
{
    const krVertex l = restWorldRotation.Transposed() * aimDirection;
    const float wantedYaw = ClampTurretAngle(TurretAtan2(l.x, l.z), minAngles[0], maxAngles[0]);
    yaw = StepTurretAngle(yaw, wantedYaw, speedLimits[0] * dt);
    const float flat = std::sqrt(l.x * l.x + l.z * l.z);
    const float wantedPitch = ClampTurretAngle(TurretAtan2(-l.y, flat), minAngles[1], maxAngles[1]);
    pitch = StepTurretAngle(pitch, wantedPitch, speedLimits[1] * dt);
}

void krTurret::QueryAmmunition()
{
    if (weaponMask == 0) return;
    krTurretAmmoData ask{weaponMask, -1};
    ammunition = owner_ && krSendMessage<krTurretAmmo>(*owner_, ask) != 0 ? ask.ammunition : -1;
}

void krTurret::WriteNode()
{
    if (!node_) return;
    if (autoHide) node_->hidden = ammunition == 0;
    node_->position = transform.GetTranslation();
    node_->rotation.FromMatrix(transform);
}

void krTurret::Update(const krStepData& step)
{
    if (destroyed) return;
    const float dt = step.stepTime;
    idleTime += dt;
    const krMatrix34 parent = ParentTransform();
    const krMatrix34 restWorld = ownerWorld * parent * restTransform;
    FollowTarget(restWorld.GetTranslation());
    if (VariableIsSet(game_.GetSettings(), u"TurretsEnabled")) TurnToward(restWorld.GetRotation(), dt);
    const krMatrix33 turn = AxisRotation(0.0f, 1.0f, yaw) * AxisRotation(1.0f, 0.0f, pitch);
    QueryAmmunition();
    transform = parent * restTransform * krMatrix34::FromRotation(turn, krVertex::Zero);
    WriteNode();
}
