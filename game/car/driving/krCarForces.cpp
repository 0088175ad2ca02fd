// The forces the car puts on its chassis each step: downforce, drive and boost
// at the touching wheels, aerodynamic drag, angular friction, the yaw limit, and
// the body's make-believe lean, then the damage objects' own physics. Single
// precision, in this order; the tyres' grip comes from the wheel contacts
// instead.
#include "engine/core/console/krConsoleHub.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Share of the engine's drive force that reaches the wheels: 1000 from GetDriveForce becomes 810
// before the steering factor and the torque cap.
constexpr float kDriveShare = 0.81f;
constexpr float kYawLimitGain = 10000.0f;
constexpr float kHandbrakeYawGain = 5000.0f;

// A car rolling backwards gives a negative base, which has no real power: no
// downforce then.
float Downforce(float base, float power)
{
    if (!(base >= 0.0f)) return 0.0f;
    const float f = std::pow(base, power);
    return std::isfinite(f) ? f : 0.0f;
}

// Moved 0.5 towards zero, and zero within [-0.5, 0.5].
float DeadZone(float a)
{
    // Example: 0.7 gives 0.2, -1.2 gives -0.7, 0.3 gives 0.
    if (a >= -0.5f && a <= 0.5f) return 0.0f;
    return a > 0.0f ? a - 0.5f : a + 0.5f;
}

// Neither bound wins when the settings give them crossed.
float Bound(float a, float low, float high)
{
    return std::min(std::max(a, low), high);
}

// One reading of the chassis, taken before any force is added, so every force of the step works
// from the same pose and velocity.
struct ChassisFrame
{
    krMatrix34 m;
    krMatrix33 r;
    krVertex x, y, z;
    krVertex v, w, local;
    float speed;
};

ChassisFrame ReadFrame(const krBody& body)
{
    ChassisFrame f;
    f.m = body.GetTransform();
    f.r = f.m.GetRotation();
    f.x = f.r.GetColumn(0);
    f.y = f.r.GetColumn(1);
    f.z = f.r.GetColumn(2);
    f.v = body.GetLinearVelocity();
    f.w = body.GetAngularVelocity();
    f.speed = f.v.Length();
    f.local = IntoFrame(f.r, f.v);
    return f;
}

// Each spin component is multiplied by its friction, negated and turned back to world space:
// friction.x 2 with c.x 1.5 gives -3 about the body's X.
krVertex FrictionTorque(const krMatrix33& r, const krVertex& friction, const krVertex& c, float factor)
{
    const krVertex local{-friction.x * c.x, -friction.y * c.y, -friction.z * c.z, 0.0f};
    return Scaled(r * local, factor);
}
} // namespace

void krNewCar::ApplyForces(const krUpdateData& step)
{
    const float dt = step.stepTime;
    const krCarSettings& s = *settings;
    const ChassisFrame f = ReadFrame(chassisBody);

    // PhysicsStep defaults to 0, which leaves the wheel spin unchanged here.
    const float physicsStep = CarVariable(Game().GetSettings(), u"PhysicsStep", 0.0f);
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        krCarWheel& wheel = wheels[i];
        const krWheelSettings& ws = s.Wheels[i];
        // Contact time grows while the wheel touches and drops to 0 on the step it leaves.
        wheel.contactTime = wheel.touched ? wheel.contactTime + dt : 0.0f;
        float down = Downforce(ws.DownForce * forwardSpeed, ws.DownForcePower);
        // Downforce fades out as contact lasts: with DownForceLerp 2 it is halved after 0.25 s and
        // gone after 0.5 s. It is added whether or not the wheel touches.
        const float g = std::clamp(wheel.contactTime * ws.DownForceLerp, 0.0f, 1.0f);
        down = down * (1.0f - g);
        chassisBody.AddForce(Scaled(f.y, -down));
        const krVertex u = chassisBody.GetRelPointVelocity(ws.Position);
        wheel.spin += dt * physicsStep * Dot(u, f.z) / ws.Radius;
    }

    engineRpm = GetEngineRpm(forwardSpeed, inputs.controls.Gear);
    float drive = GetDriveForce(GetTorque(engineRpm), inputs.controls.Gear, aids.throttleValue);
    drive = drive * kDriveShare;
    // The sign is set aside so the steering factor and the cap work on the magnitude for reverse
    // drive too.
    const float sign = drive >= 0.0f ? 1.0f : -1.0f;
    drive = std::fabs(drive);
    const bool boosting = IsBoosting();
    // The factor runs from 1 with straight steering to AccelSteerMult (at least 0.1) at full lock:
    // 0.6 with steer 0.5 gives 0.8.
    if (!inputs.aiHandling && !boosting)
        drive *=
            (std::max(s.AccelSteerMult, 0.1f) - 1.0f) * std::clamp(std::fabs(aids.steerValue), 0.0f, 1.0f) +
            1.0f;
    // driveForceExcess is the fraction over the cap: 650 against MaxWheelTorque 500 gives 0.3 and
    // a drive of 500.
    if (drive > s.MaxWheelTorque)
    {
        driveForceExcess = (drive - s.MaxWheelTorque) / s.MaxWheelTorque;
        drive = s.MaxWheelTorque;
    }
    else
        driveForceExcess = 0.0f;

    const bool showForce = CarVariable(Game().GetSettings(), u"ShowwheelForce", 0.0f) != 0.0f;
    const float steerSign = inputs.controls.Gear == -1 ? s.ReverseSteerMult : 1.0f;
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        if (!wheels[i].touched) continue;
        const krWheelSettings& ws = s.Wheels[i];
        // Rewritten for each touching wheel, so it keeps the pose of the last step with a wheel
        // down; UpdateJumps measures jumps from it.
        takeoffPosition = f.m.GetTranslation();
        takeoffOrientation = QuaternionOf(f.m);
        krVertex direction = f.z;
        if (s.AlternatePhysics)
        {
            const float angle = SteerLock(ws, f.speed) * steerSign * aids.steerValue;
            direction = (f.r * QuaternionFromAxisAngle(krVertex::UnitY, angle).ToMatrix()).GetColumn(2);
        }
        if (showForce && !inputs.aiHandling)
            krConsoleHub::Printf("WheelForce = %.2f", double(drive * ws.AccelForce));
        // Update takes forward speed as the negated local z, so subtracting BoostForce pushes
        // along -z, the way that raises it.
        const float push = ws.AccelForce * sign * drive - (boosting ? ws.BoostForce : 0.0f);
        chassisBody.AddForceAtPosition(Scaled(direction, push), f.m.TransformPoint(ws.Position));
    }

    // Example: AeroFriction.z -0.01, local.z -20 and speed 20 give 80 along +z.
    const float speedSquared = f.speed * f.speed;
    // The settings hold the file's friction negated: negating it again would
    // push the car along its motion.
    const krVertex drag{s.AeroFriction.x * f.local.x * speedSquared,
                        s.AeroFriction.y * f.local.y * speedSquared,
                        s.AeroFriction.z * f.local.z * speedSquared, 0.0f};
    const float linearFactor =
        condition.killCrashTimer > 0.0f ? CarVariable(Game().GetSettings(), u"KillCrashLFric", 0.5f) : 1.0f;
    chassisBody.AddForce(Scaled(f.r * drag, linearFactor));

    const krVertex c{Dot(f.w, f.x), Dot(f.w, f.y), Dot(f.w, f.z), 0.0f};
    // Spin under 0.5 about an axis gets no friction here, and faster spin only on its excess.
    const krVertex calmed{DeadZone(c.x), DeadZone(c.y), DeadZone(c.z), 0.0f};
    const float angularFactor =
        condition.killCrashTimer > 0.0f ? CarVariable(Game().GetSettings(), u"KillCrashAFric", 0.5f) : 1.0f;
    chassisBody.AddTorque(FrictionTorque(f.r, s.AngularFriction, calmed, angularFactor));
    // Alternate physics adds a second friction on the raw spin, on top of the dead-zoned one.
    if (s.AlternatePhysics) chassisBody.AddTorque(FrictionTorque(f.r, s.AngularFriction, c, angularFactor));

    const float mass = chassisBody.GetMass();
    if (!s.AlternatePhysics)
    {
        const float yaw = Dot(f.w, f.y);
        // Only a yaw rate over "limit" (default 10) is pushed back: mass 1000 and yaw 12 give a
        // torque of -1.2e8 about the body's Y.
        if (std::fabs(yaw) > CarVariable(Game().GetSettings(), u"limit", 10.0f))
        {
            if (!inputs.aiHandling) krConsoleHub::Printf("AngVel = %.2f", double(yaw));
            chassisBody.AddTorque(Scaled(Scaled(Scaled(f.y, -yaw), mass), kYawLimitGain));
        }
    }
    else
    {
        // Handbrake yaw damping: yaw rate times handbrake blend, SpecialHandbrakeValue, mass, 5000
        // and "test" (default 0.75), against the yaw.
        const float held = Dot(f.w, f.y) * aids.handbrakeBlend * s.SpecialHandbrakeValue;
        const float test = CarVariable(Game().GetSettings(), u"test", 0.75f);
        chassisBody.AddTorque(Scaled(Scaled(Scaled(Scaled(f.y, -held), mass), kHandbrakeYawGain), test));
    }

    // A step of no time has no acceleration to lean by.
    if (dt > 0.0f)
    {
        // Loss of local z velocity per second: -20 then -19 over 0.02 s gives -50, which is
        // bounded and then approached by dt times AccelBrakeInterpolator per step.
        const float a = (prevLocalVelocity.z - f.local.z) / dt;
        pitchLean += (Bound(a, s.AccelBrakeMin, s.AccelBrakeMax) - pitchLean) *
                     std::clamp(dt * s.AccelBrakeInterpolator, 0.0f, 1.0f);
        prevLocalVelocity = f.local;
        rollLean += (inputs.controls.Steering - rollLean) * std::clamp(2.0f * dt, 0.0f, 1.0f);
    }
    MoveDamageObjects(dt, step.stepsPerSecond, f.speed);
}
