// The driver's step: a flying ragdoll counts its flight, tells the peers its
// bodies' states, poses the skeleton on the bodies, turns its heading towards
// its flight and takes its player's steering; a seated one follows the car's
// boost, steering and pedals.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krReplication.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/characters/krBoneFrames.h"
#include "game/characters/krDriverGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// A flight this long ends in the switch-off, except in the stunt game.
constexpr float kLongestFlight = 10.0f;
// Heading follows only a fast flight, by a fixed share each step.
constexpr float kHeadingSpeed = 50.0f;
constexpr float kHeadingShare = 0.01f;
// Each unit of steering input becomes this much force on every body, turned into the ground
// heading.
constexpr float kSteerForce = 1000.0f;
const float kFullPedalAngle = float(std::numbers::pi / 180.0) * -45.0f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The rotation by angle about the x axis.
krMatrix34 PitchRotation(float angle)
{
    // x = sin(angle/2) and w = cos(angle/2) rotate by angle about x. Angle 0 gives (0,0,0,1), no
    // turn.
    krQuaternion pitch{std::sin(angle * 0.5f), 0.0f, 0.0f, std::cos(angle * 0.5f)};
    return krMatrix34::FromRotation(pitch.ToMatrix(), krVertex::Zero);
}

// The heading on the ground plane of a frame's third axis.
krVertex GroundHeading(const krMatrix34& frame)
{
    // The x and z of the frame's third column, with its height dropped.
    const krVertex flat{frame.m[0][2], 0.0f, frame.m[2][2], 0.0f};
    // An axis pointing straight up or down has no ground direction, so -z is used instead of
    // normalising a zero vector.
    if (flat.x == 0.0f && flat.z == 0.0f) return {0.0f, 0.0f, -1.0f, 0.0f};
    return flat.Normalized();
}
} // namespace

void krAnimatedDriver::OnPostUpdate(const krStepData& step)
{
    const float dt = step.stepTime;
    if (launched)
        flightTime += dt;
    else
        flightTime = 0.0f;
    // This is checked before the step's update, so the update still runs in the step that switches
    // off.
    if (flightTime > kLongestFlight && CurrentGameType(game) != krGameTypeStuntman) SwitchOff();
    if (launched)
        UpdateFlight(dt);
    else
        UpdateSeat(dt);
    // An atomic store; relaxed orders nothing but this value.
    cullFlightTime.store(totalFlightTime, std::memory_order_relaxed);
}

krVertex krAnimatedDriver::GetVelocity() const
{
    krVertex sum;
    int32_t bodies = 0;
    for (const krRagdollBone& bone : definition.bones)
        if (bone.body)
        {
            sum = sum + bone.body->GetLinearVelocity();
            ++bodies;
        }
    // For example, two bodies moving at (2,0,0) and (4,0,0) give (3,0,0).
    return bodies > 0 ? sum * (1.0f / float(bodies)) : krVertex::Zero;
}

void krAnimatedDriver::SwitchOff()
{
    hidden = true;
    for (krRagdollBone& bone : definition.bones)
    {
        if (bone.geometry) bone.geometry->Disable();
        if (bone.body) bone.body->Disable();
    }
}

void krAnimatedDriver::UpdateFlight(float dt)
{
    syncTimer += dt;
    // The timer is reset, not reduced, so leftover time is dropped. With 0.04 s steps a send
    // happens every third step.
    if (double(syncTimer) > 0.1)
    {
        syncTimer = 0.0f;
        BroadcastBodyStates();
    }
    totalFlightTime += dt;
    // The skeleton is posed before this step's torques and steering forces are added.
    PoseSkeletonFromBodies();

    krVertex positions;
    krVertex velocities;
    int32_t bodies = 0;
    for (const krRagdollBone& bone : definition.bones)
    {
        if (!bone.body) continue;
        positions = positions + bone.body->GetPosition();
        velocities = velocities + bone.body->GetLinearVelocity();
        // A damping torque against the spin, scaled by the friction and the bone's mass.
        bone.body->AddTorque(bone.body->GetAngularVelocity() * (-definition.angularFriction * bone.mass));
        ++bodies;
    }
    if (bodies > 0)
    {
        const krVertex average = positions * (1.0f / float(bodies));
        const krVertex velocity = velocities * (1.0f / float(bodies));
        const float speed = velocity.Length();
        TurnHeading(average, velocity, speed);
        // Counts unbroken time below kStillSpeed; one faster step, or no bodies, resets it.
        stillTime = speed < kStillSpeed ? stillTime + dt : 0.0f;
    }
    else
        stillTime = 0.0f;
    ApplySteering(dt);
    impactTimer += dt;
}

void krAnimatedDriver::TurnHeading(const krVertex& position, const krVertex& velocity, float speed)
{
    // The negated test also returns for a speed that is no number.
    if (!(speed > kHeadingSpeed)) return;
    krVertex h = velocity;
    const krProperty& limit = game.GetSettings().Get(u"LimitVel");
    // With a present, nonzero LimitVel the heading ignores any upward movement.
    if (limit.IsPresent() && limit.GetInt(0) != 0) h.y = std::min(h.y, 0.0f);
    const float length = h.Length();
    // The unit vector opposite the velocity. A zero length, e.g. a straight-up flight under
    // LimitVel, falls back to +z.
    const krVertex direction = length == 0.0f ? krVertex{0.0f, 0.0f, 1.0f, 0.0f} : h * (-1.0f / length);
    krQuaternion target;
    target.FromMatrix(OrientationFromDirection(direction));
    krQuaternion turned;
    // Each step closes 1% of the remaining angle. The frame's origin is the bodies' average
    // position.
    flightOrientation.Slerp(turned, target, kHeadingShare);
    flightOrientation = turned;
    flightFrame = krMatrix34::FromRotation(flightOrientation.ToMatrix(), position);
}

void krAnimatedDriver::ApplySteering(float dt)
{
    if (!(steerForceTime > 0.0f)) return;
    const krVertex input{steerInput.x, steerInput.y, steerInput.z, 0.0f};
    // The force time runs down only in steps with input, so no steering keeps it.
    if (input.Length() != 0.0f) steerForceTime -= dt;
    const krMatrix33 heading = OrientationFromDirection(GroundHeading(flightFrame));
    // The same force goes to every body, whatever its mass.
    const krVertex force = heading * (input * kSteerForce);
    for (krRagdollBone& bone : definition.bones)
        if (bone.body) bone.body->AddForce(force);
}

void krAnimatedDriver::BroadcastBodyStates()
{
    const krReplication& replication = game.Replication();
    if (CurrentGameType(game) != krGameTypeStuntman ||
        !replication.Reaches(krAudience::Session, krOver::LobbyOnly))
        return;
    // Only the peer that simulates the ragdoll speaks for it.
    if (!SimulatedHere()) return;
    EnterMessageNameOnce<krSyncMessage>();
    replication.Send(GetEntityId(), krSyncMessage::ClassId, EncodeSync(ReadBodyStates()).bytes,
                     krAudience::Session, krReliability::Reliable, krOver::LobbyOnly);
}

std::vector<krBodyState> krAnimatedDriver::ReadBodyStates() const
{
    std::vector<krBodyState> states;
    for (const krRagdollBone& bone : definition.bones)
    {
        // At most kSyncRecords records. A bone without a body still gets a default record, so
        // records keep the bones' order.
        if (states.size() == size_t(kSyncRecords)) break;
        krBodyState& state = states.emplace_back();
        if (!bone.body) continue;
        state.position = bone.body->GetPosition();
        state.orientation = bone.body->GetQuaternion();
        state.linearVelocity = bone.body->GetLinearVelocity();
        state.angularVelocity = bone.body->GetAngularVelocity();
    }
    return states;
}

void krAnimatedDriver::PoseSkeletonFromBodies()
{
    if (!skeleton) return;
    for (const krRagdollBone& bone : definition.bones)
    {
        if (!bone.body || !bone.bone) continue;
        krMatrix34 body = bone.body->GetTransform();
        // Only the first three entries of each row are scaled, so the translation stays as the
        // body gives it.
        for (auto& row : body.m)
            for (int c = 0; c < 3; ++c)
                row[c] *= characterScale;
        skeleton->SetMatrix(bone.bone->index, body * RigidInverse(BoneMiddleFrame(*bone.bone)));
    }
}

void krAnimatedDriver::UpdateSeat(float dt)
{
    stillTime = 0.0f;
    const krNewCar* car = Car();
    if (car)
    {
        const float boost = car->IsBoosting() ? 1.0f : 0.0f;
        // Eases towards 1 while boosting and towards 0 otherwise. At dt 0.1 a blend of 0 moves to
        // 0.1, and a dt of 1 or more jumps straight there.
        boostBlend += Clamp01(dt) * (boost - boostBlend);
        steerPose =
            std::clamp(steerPose + Clamp01(10.0f * dt) * (car->Aids().SteerValue() - steerPose), -1.0f, 1.0f);
        // Only seat 0 moves its feet, the left with the throttle and the right with the brake.
        if (seatIndex == 0)
        {
            if (leftAnkle) MovePedalFoot(leftPedalAngle, car->Inputs().Controls().Throttle, dt);
            if (rightAnkle) MovePedalFoot(rightPedalAngle, car->Inputs().Controls().Brake, dt);
        }
    }
    oneShotTime -= dt;
}

void krAnimatedDriver::MovePedalFoot(float& angle, float pedal, float dt)
{
    const float target = kFullPedalAngle * Clamp01(pedal);
    // At dt 0.02 the angle closes 10% of the gap each step.
    angle += Clamp01(5.0f * dt) * (target - angle);
}

void krAnimatedDriver::PoseFeetOnPedals()
{
    if (!skeleton || seatIndex != 0) return;
    const std::vector<krMatrix34>& matrices = skeleton->GetMatrices();
    const auto pose = [&](const krBone* ankle, const krMatrix34& frame, float angle)
    {
        if (!ankle || ankle->index < 0 || size_t(ankle->index) >= matrices.size()) return;
        // frame * pitch * inverse(frame) turns the ankle about the x axis of its ankle frame, not
        // about the bone's origin.
        skeleton->SetMatrix(ankle->index, matrices[size_t(ankle->index)] * frame * PitchRotation(angle) *
                                              RigidInverse(frame));
    };
    pose(leftAnkle, leftAnkleFrame, leftPedalAngle);
    pose(rightAnkle, rightAnkleFrame, rightPedalAngle);
}
