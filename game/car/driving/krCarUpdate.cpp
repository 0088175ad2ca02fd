// One fixed step of the car: bookkeeping, sounds, network input and state, the
// looks, the forces, the jump and drift reports, the wheels' reset and the
// driver's launch.
#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/audio/krSound.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
// One full cycle per second of spinTime in the spin steering below.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kStateSendInterval = 0.1f;
constexpr float kLaunchDistance = 500.0f;
// Scales an AI car's velocity change in TestCrash, so it wrecks at a smaller change.
constexpr float kAiCrashWeight = 1.5f;

// Crashes wreck cars only in the race, speed and night-shift games.
bool CrashesWreckIn(int32_t gameType)
{
    return gameType == krGameTypeRace || gameType == krGameTypeSpeed || gameType == krGameTypeNightshift;
}

bool Upright(const krMatrix34& frame)
{
    // m[1][1] is the Y component of the body's Y axis, so this is false for a car on its side or
    // roof.
    return frame.m[1][1] > 0.0f;
}
} // namespace

// RunLaterSteps smooths the inputs before ApplyForces uses them, and the wheels' touched flags are
// read by the forces and by UpdateJumps before the reset below clears them.
void krNewCar::Update(const krUpdateData& step)
{
    if (!valid_ || !world) return;
    const float dt = step.stepTime;
    stepMultiplier = step.speedMultiplier;
    // Only health of exactly 0, on a car not yet marked dead, calls OnDeath.
    if (condition.health == 0.0f && !condition.dead) OnDeath(GetEntityId());
    groundedBlend = Approach(groundedBlend, allGrounded ? 1.0f : 0.01f, dt);
    bumpTime -= 5.0f * dt;
    // The impact offset decays by 5·dt of itself each step: 10% at dt 0.02.
    impactOffset = impactOffset + Scaled(krVertex::Zero - impactOffset, std::clamp(5.0f * dt, 0.0f, 1.0f));

    const krMatrix34 frame = chassisBody.GetTransform();
    const krVertex velocity = chassisBody.GetLinearVelocity();
    speed = velocity.Length();
    const krVertex localVelocity = IntoFrame(frame.GetRotation(), velocity);

    aliveTime += dt;
    TestCrash(velocity);
    // Positive when moving along -z; ApplyForces reads it for engine rpm and downforce.
    forwardSpeed = -localVelocity.z;
    UpdateSoundRpm(sounds.engineRpmValues[0], speed * kKmhPerUnit, inputs.controls.Throttle);
    const float engineInputs[3] = {sounds.engineRpmValues[0], speed * kKmhPerUnit, inputs.controls.Throttle};
    sounds.engineSound.Update(Game().GetSettings(), dt, frame.GetTranslation(), velocity, engineInputs);
    looks.collisionEffectLevel = std::max(0.0f, looks.collisionEffectLevel - 10.0f * dt);

    SendControls();
    netState.networkSendTimer -= dt;
    // State goes out once per 0.1 s of steps.
    if (netState.networkSendTimer < 0.0f)
    {
        SendState();
        netState.networkSendTimer = kStateSendInterval;
    }
    ApplyCorrection(dt);
    UpdateSideRam(dt);
    UpdateSpin(dt);
    UpdateDelay(dt);
    RunTimers(dt);
    RunLaterSteps(step, frame);
    UpdateHorn();
    CommandTurrets(frame, velocity);
    aids.boostGainPulse -= 4.0f * dt;
    aids.bonusGainPulse -= 4.0f * dt;
    carContactTime -= dt;

    ApplyForces(step);
    UpdateJumps(chassisBody.GetTransform(), dt);
    ReportOffroad(velocity, frame, dt);
    // Each wheel goes back to full travel and untouched, so a wheel counts as touching only if
    // something marks it again before the next Update.
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        wheels[i].compression = settings->Wheels[i].SuspensionTravel;
        wheels[i].touched = 0;
    }
    UpdateDamageObjects();
    CountDownCheckpointTime(dt);
    rumbleCooldown += dt;
    LaunchDriver(frame);
}

// Velocities go into a ring of length slots; once more than length writes are done, the slot after
// the current one holds the velocity from length-1 steps back: with 8 slots and 20 writes, slot 4
// gets the new velocity and slot 5 holds the one from write 13.
void krNewCar::TestCrash(const krVertex& velocity)
{
    const size_t length = condition.destroyHistory.size();
    condition.destroyHistory[size_t(condition.historyWrites) % length] = velocity;
    if (size_t(condition.historyWrites) > length)
    {
        const krVertex& oldest = condition.destroyHistory[size_t(condition.historyWrites + 1) % length];
        const float weight = inputs.aiHandling ? kAiCrashWeight : 1.0f;
        const krVertex& mult = settings->DestroyMult;
        const krVertex d{(oldest.x - velocity.x) * mult.x * weight, (oldest.y - velocity.y) * mult.y * weight,
                         (oldest.z - velocity.z) * mult.z * weight, 0.0f};
        // The per-axis change, scaled by DestroyMult and the AI weight, is compared squared
        // against the threshold, and only in the three game types.
        if (d.LengthSquared() > settings->DestroyThresholdSq && CrashesWreckIn(GameType())) ReportCrash();
    }
    ++condition.historyWrites;
}

void krNewCar::ReportCrash()
{
    krCarDestroyRecord record{1, condition.wreck, condition.dead};
    // A wreck is the lobby host's word; direct clients find it themselves.
    Game().Replication().Send(GetEntityId(), krDestroyCar::ClassId, EncodeCarDestroy(record),
                              krAudience::Clients, krReliability::Reliable, krOver::LobbyOnly);
    krSendMessage<krDestroyCar>(*this, record);
}

void krNewCar::SendControls()
{
    // A lobby client's controls leave as the player's input when taken.
    const krReplication& replication = Game().Replication();
    // Controls are compared byte for byte with the last ones sent, and only a change is sent,
    // reliably.
    if (!replication.Reaches(krAudience::Authority, krOver::DirectOnly) ||
        std::memcmp(&inputs.controls, &netState.sentControls, sizeof(inputs.controls)) == 0)
        return;
    netState.sentControls = inputs.controls;
    replication.Send<krCarInput, krCarControlsCodec>(GetEntityId(), inputs.controls, krAudience::Authority,
                                                     krReliability::Reliable, krOver::DirectOnly);
}

void krNewCar::ApplyCorrection(float dt)
{
    // Each step applies dt of the remaining offset (at most all of it), so it decays: dt 0.02
    // moves 2% of what is left.
    const krVertex stepPosition = Scaled(netState.positionCorrection, std::clamp(dt, 0.0f, 1.0f));
    netState.positionCorrection = netState.positionCorrection - stepPosition;
    krQuaternion q;
    // q is a slerp from identity towards the remaining correction at 4·dt, and the correction
    // keeps what q leaves out.
    krQuaternion::Identity.Slerp(q, netState.orientationCorrection, 4.0f * dt);
    netState.orientationCorrection = q.Conjugate() * netState.orientationCorrection;
    // Nothing left to correct: the body is left exactly as the step made it.
    if (stepPosition.LengthSquared() > 0.0f)
        chassisBody.SetPosition(chassisBody.GetPosition() + stepPosition);
    // Only the vector part is tested, so an identity step leaves the body untouched.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) chassisBody.SetQuaternion(chassisBody.GetQuaternion() * q);
}

void krNewCar::RunTimers(float dt)
{
    aids.steerBlockTime -= dt;
    // Spin steering is set after the block, so it wins while both timers run.
    if (aids.steerBlockTime > 0.0f) inputs.controls.Steering = aids.steerBlockValue;
    aids.spinTime -= dt;
    if (aids.spinTime > 0.0f) inputs.controls.Steering = std::sin(aids.spinTime * kTwoPi + aids.spinPhase);
    actionTime -= dt;
    for (float& timer : effectTimers)
        timer -= 4.0f * dt;
    weaponTime -= dt;
}

void krNewCar::RunLaterSteps(const krUpdateData& step, const krMatrix34& frame)
{
    // In this order: boost, respawn check, damage stage, the three smoothings,
    // lights and sparks, the sweep box, the destroy request, wrong way, stunt
    // end, car sounds and kill-move effects.
    const float dt = step.stepTime;
    UpdateBoost(dt);
    CheckRespawn(dt);
    UpdateDamageStage();
    aids.SmoothSteering(inputs, *settings, dt);
    aids.SmoothHandbrake(inputs, *settings, dt);
    aids.SmoothThrottle(inputs, *settings, dt);
    UpdateLights(dt);
    UpdateSparks(dt);
    UpdateSweepBox(dt);
    HandleDestroyRequest(dt);
    UpdateWrongWay(dt, frame.GetTranslation(), QuaternionOf(frame));
    CheckStuntFinished();
    UpdateCarSounds(dt, frame.GetTranslation(), chassisBody.GetLinearVelocity());
    UpdateKillMoveEffects(dt);
}

void krNewCar::UpdateHorn()
{
    if (!sounds.hornSound) return;
    if (inputs.controls.Horn && !sounds.hornSound->IsPlaying())
        sounds.hornSound->Play(-1);
    else if (!inputs.controls.Horn && sounds.hornSound->IsPlaying())
        sounds.hornSound->Stop();
}

void krNewCar::UpdateJumps(const krMatrix34& frame, float dt)
{
    // A jump starts only when the car is upright, a landing upside down reports failure, and while
    // airborne the distance from takeoffPosition is reported.
    const bool wasInAir = inAir != 0;
    const bool anyTouched =
        std::any_of(wheels.begin(), wheels.end(), [](const krCarWheel& w) { return w.touched; });
    const bool allTouched =
        std::all_of(wheels.begin(), wheels.end(), [](const krCarWheel& w) { return w.touched; });
    // With no wheels the car counts as in the air and as all grounded at once.
    inAir = !anyTouched;
    allGrounded = allTouched;
    partCollideFlag = 0;
    const bool upright = Upright(frame);
    if (!wasInAir && inAir && upright)
        CallScriptEvent("HUD_StartJump");
    else if (wasInAir && !inAir)
        CallScriptEvent(upright ? "HUD_SucceedJump" : "HUD_FailJump");
    else if (wasInAir && inAir)
        CallScriptEventTwoNumbers("HUD_UpdateJump", (frame.GetTranslation() - takeoffPosition).Length(), dt);
}

void krNewCar::ReportOffroad(const krVertex& velocity, const krMatrix34& frame, float dt)
{
    // Displacement and time add up from the car's start and are not reset here, so the average is
    // straight-line distance over all that time.
    offroadDisplacement = offroadDisplacement + Scaled(velocity, dt);
    offroadTime += dt;
    // With no time yet the average is 0; with no velocity the angle is 90.
    const float average = offroadTime > 0.0f ? offroadDisplacement.Length() / offroadTime : 0.0f;
    const float length = velocity.Length();
    float angle = 90.0f;
    if (length > 0.0f)
    {
        const krVertex forward = Scaled(frame.GetRotation().GetColumn(2), -1.0f);
        // Forward is -z; the cosine is clamped to [0, 1], so sideways or backwards motion reports
        // 90 degrees.
        const float cosine = std::clamp(Dot(forward, velocity) / length, 0.0f, 1.0f);
        angle = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    }
    CallScriptEventThreeNumbers("HUD_OffroadUpdate", speed * kKmhPerUnit, average * kKmhPerUnit, angle);
}

void krNewCar::LaunchDriver(const krMatrix34& frame)
{
    // Seat 0 holds the driver; once launched, nothing more happens. The driver leaves only from a
    // car with a trunk, within 500 of a player camera.
    auto* driver = dynamic_cast<krCarOccupant*>(crew.seats[0]);
    if (!hasTrunk || !driver || driver->IsLaunched()) return;
    if (Game().DistanceToNearestPlayerCamera(frame.GetTranslation()) < kLaunchDistance)
        driver->Launch(driver->GetSeatTransform());
}

void krNewCar::CommandTurrets(const krMatrix34& frame, const krVertex& velocity)
{
    if (turrets.empty()) return;
    // Every step each turret is aimed along the body's Z; the fire buttons then pick target and
    // fire masks.
    const krVertex z = frame.GetRotation().GetColumn(2);
    for (krMessageReceiver* turret : turrets)
    {
        krTurretAimData aim{{z.x, z.y, z.z, 0.0f}, 0};
        krSendMessage<krTurretAim>(*turret, aim);
    }
    const auto fireRecord = [&velocity](int32_t mask)
    {
        krTurretFireData fire;
        fire.mask = mask;
        // Shots launch with twice the car's velocity.
        const krVertex launch = Scaled(velocity, 2.0f);
        fire.velocity[0] = launch.x;
        fire.velocity[1] = launch.y;
        fire.velocity[2] = launch.z;
        return fire;
    };
    const auto targetAndFire = [&](int32_t targetMask, int32_t fireMask)
    {
        for (krMessageReceiver* turret : turrets)
        {
            krTurretTargetData target{0, targetMask};
            krSendMessage<krTurretTarget>(*turret, target);
            krTurretFireData fire = fireRecord(fireMask);
            krSendMessage<krTurretFire>(*turret, fire);
        }
    };
    // Fire 0 gives each turret target mode 1 and fire mask 1; Fire 2 gives target 0 and fire mask
    // 8.
    if (inputs.controls.Fire[0]) targetAndFire(1, 1);
    if (inputs.controls.Fire[1])
    {
        // Fire 1: the same find record goes to each turret in turn; when it comes back with a
        // nonzero entity id the scene finds, only that entity is sent fire mask 2.
        krTurretFindData find{2, 0, -1.0f};
        for (krMessageReceiver* turret : turrets)
        {
            krTurretTargetData target{0, 0};
            krSendMessage<krTurretTarget>(*turret, target);
            krSendMessage<krTurretFind>(*turret, find);
        }
        krScene* scene = GetOwnerScene();
        if (krMessageReceiver* chosen = scene && find.entityId ? scene->GetEntity(find.entityId) : nullptr)
        {
            krTurretFireData fire = fireRecord(2);
            krSendMessage<krTurretFire>(*chosen, fire);
        }
    }
    if (inputs.controls.Fire[2]) targetAndFire(0, 8);
}
