// The force model's own pushes, read from the chassis body's accumulators
// before any step: drag, angular friction, the yaw limit, the drive at the
// touching wheels with its steering reduction and clip, and the body lean.
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

namespace
{
class CarForces : public ::testing::Test
{
protected:
    CarForces() : car(rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f})) {}

    void Apply(float dt = 1.0f / 60.0f)
    {
        krUpdateData step{{dt, dt > 0.0f ? 1.0f / dt : 0.0f, 1}, 0};
        car.ApplyForces(step);
    }
    // Every wheel on the ground, first gear, full throttle, moving ahead.
    void Driving(float steer)
    {
        for (krCarWheel& wheel : krCarInternals::Fields(car).wheels)
            wheel.touched = 1;
        krCarInternals::Inputs(car).controls.Gear = 1;
        krCarInternals::Aids(car).throttleValue = 1.0f;
        krCarInternals::Aids(car).steerValue = steer;
        krCarInternals::Fields(car).forwardSpeed = 10.0f;
    }

    DrivingRig rig;
    krNewCar& car;
};
} // namespace

TEST_F(CarForces, DragGrowsWithTheCubeOfSpeedAgainstTheMotion)
{
    // As the reader stores "AeroFrictionX" 0.001, "AeroFrictionY" 0.002 and
    // "AeroFrictionZ" 0.0005: negated.
    krCarInternals::Fields(car).settings->AeroFriction = {-0.001f, -0.002f, -0.0005f, 0.0f};
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -50.0f, 0.0f});
    Apply();
    const krVertex force = car.Body().GetForce();
    EXPECT_FLOAT_EQ(force.z, 62.5f) << "0.0005 * 50 * 50^2, backwards";
    EXPECT_EQ(force.x, 0.0f);
    EXPECT_EQ(krCarInternals::Fields(car).driveForceExcess, 0.0f);
}

TEST_F(CarForces, AngularFrictionHasADeadZoneAndYawALimit)
{
    krCarInternals::Body(car).SetAngularVelocity({0.5f, 0.0f, -0.5f, 0.0f});
    Apply();
    const krVertex calm = car.Body().GetTorque();
    EXPECT_EQ(calm.x, 0.0f);
    EXPECT_EQ(calm.z, 0.0f);

    // Exactly at the limit only the friction turns against the yaw.
    DrivingRig other;
    krNewCar& atLimit = other.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Body(atLimit).SetAngularVelocity({0.0f, 10.0f, 0.0f, 0.0f});
    atLimit.ApplyForces({{1.0f / 60.0f, 60.0f, 1}, 0});
    EXPECT_FLOAT_EQ(atLimit.Body().GetTorque().y, -atLimit.Settings()->AngularFriction.y * 9.5f);
    EXPECT_EQ(other.console.Count(u"AngVel"), 0);

    krCarInternals::Body(car).SetAngularVelocity({0.0f, 10.5f, 0.0f, 0.0f});
    const float before = car.Body().GetTorque().y;
    Apply();
    const float limit = -10.5f * car.Body().GetMass() * 10000.0f;
    EXPECT_NEAR(car.Body().GetTorque().y - before, limit - car.Settings()->AngularFriction.y * 10.0f,
                std::abs(limit) * 1e-6f);
    EXPECT_EQ(rig.console.Count(u"AngVel = 10.50"), 1);
}

TEST_F(CarForces, SteeringTakesFromTheDriveAndTheClipReportsTheExcess)
{
    Driving(0.0f);
    Apply();
    const float straight = car.Body().GetForce().z;
    ASSERT_LT(straight, 0.0f); // forward is -Z

    DrivingRig other;
    krNewCar& steered = other.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Fields(steered).settings->AccelSteerMult = 0.5f;
    for (krCarWheel& wheel : krCarInternals::Fields(steered).wheels)
        wheel.touched = 1;
    krCarInternals::Inputs(steered).controls.Gear = 1;
    krCarInternals::Aids(steered).throttleValue = 1.0f;
    krCarInternals::Aids(steered).steerValue = -1.0f;
    krCarInternals::Fields(steered).forwardSpeed = 10.0f;
    steered.ApplyForces({{1.0f / 60.0f, 60.0f, 1}, 0});
    EXPECT_FLOAT_EQ(steered.Body().GetForce().z, straight * 0.5f);

    // Half as much again as the largest wheel torque: the excess is one half.
    float total = 0.0f;
    for (const krWheelSettings& wheel : car.Settings()->Wheels)
        total += wheel.AccelForce;
    krCarInternals::Fields(car).settings->MaxWheelTorque = -straight / total / 1.5f;
    Apply();
    EXPECT_NEAR(krCarInternals::Fields(car).driveForceExcess, 0.5f, 1e-5f);
    EXPECT_TRUE(car.TakeoffPosition().y == car.Body().GetPosition().y);
}

TEST_F(CarForces, TheWheelForceLineAndTheLeanOfAStep)
{
    krVariables.Set(krString(u"ShowwheelForce"), krString(u"1"));
    Driving(0.0f);
    krCarInternals::Inputs(car).controls.Steering = 1.0f;
    krCarInternals::Fields(car).settings->AccelBrakeMin = -100.0f;
    krCarInternals::Fields(car).settings->AccelBrakeMax = 100.0f;
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -1.0f, 0.0f});
    Apply(0.5f);
    EXPECT_EQ(rig.console.Count(u"WheelForce = "), int(car.Wheels().size()));
    // Speeding up by 1 in half a second leans towards 2; full steering rolls.
    EXPECT_FLOAT_EQ(krCarInternals::Fields(car).pitchLean,
                    2.0f * std::clamp(0.5f * car.Settings()->AccelBrakeInterpolator, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(krCarInternals::Fields(car).rollLean, 1.0f);
    // A step of no time leans nothing more.
    const float pitch = krCarInternals::Fields(car).pitchLean;
    Apply(0.0f);
    EXPECT_EQ(krCarInternals::Fields(car).pitchLean, pitch);
}
