// One frame of a helicopter: the rotors turn, the wreck's sequence runs, and
// a living helicopter runs its AI pilot, regenerates, aims and orders its
// turrets, turns its controls into turn, pitch and velocity targets
// approached by fixed fractions per frame, tilts its drawn body and moves; a
// dead one falls, wobbles and spins until its wreck is done.
#include "engine/devices/audio/krSound.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"

#include <algorithm>
#include <cmath>

namespace
{
// Used as a half-angle in sin and cos, so each rotor turns by twice this every frame, whatever dt
// is.
constexpr float kFlightRotorStep = 5.0f;
// Seconds without damage before health starts to come back.
constexpr float kFlightRegenerationDelay = 5.0f;
// Fraction of maxHealth regained per second: with maxHealth 1000 and dt 0.02, each frame adds
// 0.32.
constexpr float kFlightRegenerationRate = 0.016f;
constexpr float kFlightBoostRate = 10.0f;
// Distance from the camera eye at which the aim point is placed along the aim direction.
constexpr float kFlightAimReach = 15000.0f;
// Bound on the orientation matrix entry m[1][2]; beyond it, only pitch input back towards the
// bound is kept.
constexpr float kFlightPitchLimit = 0.707f;
// Scales the clamped turn and pitch inputs (at most ±5) to a half-angle of at most ±0.25 per
// frame.
constexpr float kFlightTurnStep = 0.05f;
constexpr float kFlightTilt = 0.2f;
// Seconds after death before wreckDone is set and the helicopter stops moving and drawing.
constexpr float kFlightWreckTime = 10.0f;
// Downward acceleration of the falling wreck; it also scales the sideways swing.
constexpr float kFlightFall = 100.0f;
// Every turret but those of group 1.
constexpr int32_t kFlightAllButGun = -2;
constexpr int32_t kFlightGunGroup = 1;

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : std::min(1.0f, v);
}

// Half-angle turns about the axes.
krQuaternion TurnX(float a)
{
    return {std::sin(a), 0.0f, 0.0f, std::cos(a)};
}
krQuaternion TurnY(float a)
{
    return {0.0f, std::sin(a), 0.0f, std::cos(a)};
}
krQuaternion TurnZ(float a)
{
    return {0.0f, 0.0f, std::sin(a), std::cos(a)};
}

// Products of many frames drift off unit length.
krQuaternion Unit(const krQuaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero-length product falls back to the identity rather than dividing by zero.
    return length > 0.0f ? krQuaternion{q.x / length, q.y / length, q.z / length, q.w / length}
                         : krQuaternion::Identity;
}

// Every turret gets the same payload pointer and size, in the order of the turrets list.
void SendToTurrets(const std::vector<krMessageReceiver*>& turrets, int32_t messageId, void* payload,
                   int32_t size)
{
    for (krMessageReceiver* turret : turrets)
        turret->HandleMessage(messageId, payload, size, 0, 0);
}
} // namespace

void krChopper::OnUpdate(const krUpdateData& update)
{
    const float dt = update.stepTime;
    timeSinceRespawn += dt;
    timeSinceDamage += dt;
    // The sound takes the pose from before this frame's motion step, which runs later in FlyAlive
    // or FlyDead.
    if (engineSound) engineSound->SetPosition(position, velocity);
    SpinRotors();
    // The destruction sequence runs every frame, before the alive or dead flight is chosen.
    UpdateDestruction(dt);
    // Only a health of exactly 0 takes the dead path.
    if (health == 0.0f)
        FlyDead(dt);
    else
        FlyAlive(dt);
}

void krChopper::SpinRotors()
{
    if (!bodyMesh) return;
    const float s = std::sin(kFlightRotorStep);
    const float c = std::cos(kFlightRotorStep);
    for (krSubMesh& sub : bodyMesh->GetSubMeshes())
        if (sub.tag == kMainRotorTag)
            sub.rotation = Unit(sub.rotation * krQuaternion{0.0f, s, 0.0f, c});
        else if (sub.tag == kTailRotorTag)
            sub.rotation = Unit(sub.rotation * krQuaternion{s, 0.0f, 0.0f, c});
}

void krChopper::FlyAlive(float dt)
{
    // Tuning entries by use: [0], [1] and [2] are the per-frame approach fractions for local z, x
    // and y; [3] and [4] are the forward speeds without and with full boost; [5] is the strafe
    // speed and [6] the climb speed.
    const std::array<float, 7>& tuning = definition->flightTuning;
    if (aiTargetId != 0)
    {
        // The rocket timer only counts down while the AI pilot has a target.
        aiRocketTimer -= dt;
        RunAIPilot();
    }
    if (timeSinceDamage > kFlightRegenerationDelay)
        health = std::min(maxHealth, health + kFlightRegenerationRate * dt * maxHealth);
    const float boostTarget = (input.buttons & krChopperInputData::kBoost) ? 1.0f : 0.0f;
    // Boost eases towards 1 while the button is held and towards 0 otherwise; with dt 0.02 it
    // closes a fifth of the gap each frame.
    boost +=
        (boostTarget - boost) * (dt * kFlightBoostRate < 0.0f ? 0.0f : std::min(1.0f, dt * kFlightBoostRate));

    const krEntityCamera* camera = gameLayer ? gameLayer->GetPlayerCamera(0) : nullptr;
    Aim(camera);
    OrderTurrets(camera);

    // Linear blend: boost 0.5 gives the midpoint of tuning[3] and tuning[4].
    const float thrustSpeed = tuning[3] + (tuning[4] - tuning[3]) * Clamp01(boost);
    // Raw input is divided by 10 and clamped, so a turn of 30 becomes 3 and one of 80 becomes 5.
    const float turnIn = std::clamp(input.turn / 10.0f, -5.0f, 5.0f);
    float pitchIn = std::clamp(input.pitch / 10.0f, -5.0f, 5.0f);
    // Forward input gives a negative thrustInput, so forward flight runs along local -z.
    thrustInput = input.reverse - input.forward;
    strafeInput = input.left - input.right;
    climbInput = input.climb - input.descend;
    // Smoothing rates are 1, 5 and 2 per second; smoothTurn is also clamped to ±1 even though
    // turnIn reaches ±5, which bounds the roll drawn by Tilt.
    smoothThrust += (thrustInput - smoothThrust) * Clamp01(dt);
    smoothStrafe += (strafeInput - smoothStrafe) * Clamp01(dt * 5.0f);
    smoothTurn = std::clamp(smoothTurn + (turnIn - smoothTurn) * Clamp01(dt * 2.0f), -1.0f, 1.0f);

    // Captured before this frame's turn, so the motion step moves along the orientation the frame
    // started with.
    const krMatrix33 start = orientation.ToMatrix();
    // Past either bound, the pitch input that would go further is cut to 0 while the opposite
    // input still applies.
    if (start.m[1][2] < -kFlightPitchLimit) pitchIn = std::min(pitchIn, 0.0f);
    if (start.m[1][2] > kFlightPitchLimit) pitchIn = std::max(pitchIn, 0.0f);
    // Yaw is multiplied on the left and pitch on the right; swapping the order changes the
    // resulting orientation.
    orientation = Unit(TurnY(turnIn * kFlightTurnStep) * orientation);
    orientation = Unit(orientation * TurnX(pitchIn * kFlightTurnStep));

    // Each local axis moves a fixed fraction of the way to its target speed per frame, independent
    // of dt.
    localVelocity.x += (tuning[5] * strafeInput - localVelocity.x) * Clamp01(tuning[1]);
    localVelocity.y += (tuning[6] * climbInput - localVelocity.y) * Clamp01(tuning[2]);
    localVelocity.z += (thrustSpeed * thrustInput - localVelocity.z) * Clamp01(tuning[0]);
    if (input.buttons & krChopperInputData::kHoverBrake)
    {
        // Removes the fraction dt * 10 (capped at 1) of every local component, so dt 0.05 halves
        // them and dt 0.1 or more stops them.
        const float brake = Clamp01(dt * kFlightBoostRate);
        localVelocity = {localVelocity.x - localVelocity.x * brake, localVelocity.y - localVelocity.y * brake,
                         localVelocity.z - localVelocity.z * brake, 0.0f};
    }
    // Only displayOrientation gets the tilt; orientation, which steers and moves the hull, stays
    // level.
    Tilt(smoothThrust, smoothStrafe);
    MotionStep(dt, start);
    // Three probe rays are cast straight down from the position just reached.
    for (krRayGeometry* probe : {&probeRayA, &probeRayB, &probeRayC})
    {
        probe->Set(position, {0.0f, -1.0f, 0.0f, 0.0f});
        probe->Collide();
    }
}

void krChopper::Aim(const krEntityCamera* camera)
{
    // Without a player camera the aim stays as it was.
    if (!camera) return;
    // The cursor is unprojected against the virtual screen size from the settings, not the real
    // window size.
    const krVertex screen = ChopperVirtualScreen(Game().GetSettings());
    const int32_t size[2] = {int32_t(screen.x), int32_t(screen.y)};
    krVertex point;
    camera->ScreenToWorld(point, aimCursor, size);
    const krVertex d{point.x - camera->position.x, point.y - camera->position.y, point.z - camera->position.z,
                     0.0f};
    const float length = d.Length();
    // When the cursor's world point coincides with the camera eye, the aim falls back to -z.
    aimDirection = length != 0.0f ? krVertex{d.x / length, d.y / length, d.z / length, 0.0f}
                                  : krVertex{0.0f, 0.0f, -1.0f, 0.0f};
}

void krChopper::OrderTurrets(const krEntityCamera* camera)
{
    if (aiTargetId == 0)
    {
        // Without an AI target the candidate list is emptied before the sensor sphere is placed
        // and collided.
        targetCandidates.clear();
        sensorSphere.SetPosition(position);
        sensorSphere.Collide();
        currentTarget = 0;
    }
    else
        currentTarget = aiTargetId;

    // With a target every turret outside group 1 is sent it; without one the target is 0 with mask
    // 0.
    krTurretTargetData target{currentTarget, currentTarget != 0 ? kFlightAllButGun : 0};
    SendToTurrets(turrets, krTurretTarget::ClassId, &target, int32_t(sizeof(target)));
    // Without a player camera no new aim point is made.
    if (currentTarget != 0 && camera)
    {
        const krVertex eye{camera->position.x, camera->position.y, camera->position.z, 0.0f};
        sightRay.Set(eye, aimDirection);
        sightRay.SetLength(kFlightAimReach);
        // The aim point lies kFlightAimReach along aimDirection from the eye; w is zeroed below
        // because it is a point sent as XYZ.
        aimPoint = eye + aimDirection * kFlightAimReach;
        aimPoint.w = 0.0f;
    }
    // The sight ray is collided every frame, even when it was not placed again this frame.
    sightRay.Collide();
    // With an AI target but no camera no aim is sent; otherwise the aim point goes out with group
    // 1 when there is a target and group 0 when there is none.
    if (currentTarget == 0 || camera)
    {
        krTurretPosAimData aim{{aimPoint.x, aimPoint.y, aimPoint.z, 0.0f},
                               currentTarget != 0 ? kFlightGunGroup : 0};
        SendToTurrets(turrets, krTurretPosAim::ClassId, &aim, int32_t(sizeof(aim)));
    }
    // The gun button fires group 1 only; the other button bits are not handled here.
    if (input.buttons & krChopperInputData::kGun)
    {
        krTurretFireData fire;
        fire.mask = kFlightGunGroup;
        SendToTurrets(turrets, krTurretFire::ClassId, &fire, int32_t(sizeof(fire)));
    }
}

void krChopper::Tilt(float thrust, float strafe)
{
    // Forward thrust pitches the drawn body, while strafe and the smoothed turn roll it.
    displayOrientation = Unit(orientation * TurnX(kFlightTilt * thrust) * TurnZ(-kFlightTilt * strafe) *
                              TurnZ(-kFlightTilt * smoothTurn));
}

void krChopper::FlyDead(float dt)
{
    // Once the wreck is done, flight stops for good: no motion, no tilt and no hull update.
    if (wreckDone) return;
    const std::array<float, 7>& tuning = definition->flightTuning;
    deathTime += dt;
    // The frame that passes the wreck time still moves; the next one returns early.
    if (deathTime > kFlightWreckTime) wreckDone = true;
    const float thrustSpeed = tuning[3] + (tuning[4] - tuning[3]) * Clamp01(boost);
    // Thrust and strafe keep the last values from the alive flight, so the wreck drifts the way it
    // was flying.
    velocity.x += strafeInput * tuning[5] * dt;
    velocity.z += thrustInput * thrustSpeed * dt;
    // sin(deathTime) swings the fall along x and z together, and the same value varies the spin.
    const float s = std::sin(deathTime);
    velocity.x -= kFlightFall * dt * s;
    velocity.y -= kFlightFall * dt;
    velocity.z -= kFlightFall * dt * s;
    // The spin half-angle rate is 1.5 * (|s| + 0.5), between 0.75 and 2.25 per second.
    orientation = Unit(orientation * TurnY(1.5f * dt * (std::fabs(s) + 0.5f)));
    Tilt(thrustInput, strafeInput);
    // Unlike FlyAlive, the wreck moves along its orientation after this frame's spin.
    MotionStep(dt, orientation.ToMatrix());
}
