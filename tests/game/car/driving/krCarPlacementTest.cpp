// Putting a car on a transform, steering it towards a direction, the
// transform its body is drawn with, a stopped driver's controls and the
// ghost's blink.
#include "engine/runtime/krEngine.h"
#include "game/car/math/krCarMath.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Only x, y and z are compared; the fourth component is ignored, and the label names the failing
// case.
void ExpectPlacedNear(const krVertex& actual, const krVertex& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace

TEST(CarPlacement, SteeringTowardsADirection)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    const float s36 = std::sin(0.62831855f), c36 = std::cos(0.62831855f);
    const struct
    {
        krVertex direction;
        float steering;
        const char* what;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, "straight ahead"},
        {{s36, 0.0f, c36, 0.0f}, 1.0f, "36 degrees right"},
        {{0.70710678f, 0.0f, 0.70710678f, 0.0f}, 1.25f, "lateral and forward alike"},
        {{0.0f, 0.0f, -1.0f, 0.0f}, 0.0f, "straight behind"},
        {{-0.6f, 0.0f, -0.8f, 0.0f}, -1.5915494f, "behind and left"},
        {{0.6f, 0.0f, -0.8f, 0.0f}, 1.5915494f, "behind and right, not clamped"},
    };
    // The result is not clamped to ±1. Ahead of the car it is the angle over 36 degrees, so 45
    // degrees gives 1.25. Straight behind gives 0, like straight ahead, and the sign follows the
    // side of the direction.
    for (const auto& c : cases)
        EXPECT_NEAR(car.SteerTowards(c.direction), c.steering, 2e-6f) << c.what;
    // The body's own axes count: turned a quarter about Y, its Z is world X.
    krCarInternals::Body(car).SetQuaternion(QuaternionFromAxisAngle(krVertex::UnitY, 1.5707964f));
    EXPECT_NEAR(car.SteerTowards({1.0f, 0.0f, 0.0f, 0.0f}), 0.0f, 1e-6f);
    EXPECT_NEAR(car.SteerTowards({-0.8f, 0.0f, -0.6f, 0.0f}), 1.5915494f, 1e-5f);
}

TEST(CarPlacement, PlacingLiftsTheCarAlongItsUpAxisAndMovesItsDamageObjects)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    ASSERT_FALSE(car.DamageObjects().empty());
    ASSERT_TRUE(car.DamageObjects()[0].geometry);
    // The 1.35 lift expected below matches 0.8 half height, minus the -0.2 offset, plus wheel 0's
    // 0.35 radius.
    krCarInternals::Fields(car).chassisBox.SetHalfExtents({1.0f, 0.8f, 2.0f, 0.0f});
    krCarInternals::Fields(car).chassisBox.SetOffset({0.0f, -0.2f, 0.0f, 0.0f});
    krCarInternals::Fields(car).settings->Wheels[0].Radius = 0.35f;
    // A compression of 9 lies outside any travel, so the reset to each wheel's SuspensionTravel
    // after placing is plain to see.
    for (krCarWheel& wheel : krCarInternals::Fields(car).wheels)
        wheel.compression = 9.0f;
    krCarInternals::Body(car).SetLinearVelocity({3.0f, 0.0f, 0.0f, 0.0f});

    // On its side: its up axis is the world's -X.
    const krMatrix34 onSide = krMatrix34::FromRotation(
        QuaternionFromAxisAngle(krVertex::UnitZ, 1.5707964f).ToMatrix(), {10.0f, 2.0f, -4.0f, 0.0f});
    // A quarter-turn about Z takes the body's up Y to world -X, so the lift is subtracted from x:
    // 10 - 1.35 = 8.65, with y and z as given.
    car.PlaceAt(onSide);
    ExpectPlacedNear(car.Body().GetPosition(), {10.0f - 1.35f, 2.0f, -4.0f, 0.0f}, 1e-5f, "lifted by 1.35");
    ExpectPlacedNear(car.Body().GetLinearVelocity(), {3.0f, 0.0f, 0.0f, 0.0f}, 1e-6f, "velocity kept");
    for (size_t i = 0; i < car.Wheels().size(); ++i)
        EXPECT_FLOAT_EQ(car.Wheels()[i].compression, car.Settings()->Wheels[i].SuspensionTravel) << i;

    const krMatrix34 placed = car.Body().GetTransform();
    const krDamageObjectSettings& bumper = car.Settings()->DamageObjects[0];
    // The first damage box must sit at its BoxCentre plus the model offset, carried by the body's
    // new transform.
    ExpectPlacedNear(car.DamageObjects()[0].geometry->GetPosition(),
                     placed.TransformPoint(bumper.BoxCentre + car.ModelOffset()), 1e-5f, "part box placed");
    const krQuaternion turn = car.DamageObjects()[0].geometry->GetQuaternion();
    const krQuaternion body = car.Body().GetQuaternion();
    // The absolute value of the dot product of the two quaternions is near 1 when they describe
    // the same rotation, whether as q or as -q.
    EXPECT_NEAR(std::fabs(turn.x * body.x + turn.y * body.y + turn.z * body.z + turn.w * body.w), 1.0f,
                1e-5f);
}

TEST(CarPlacement, PlacingOrRespawningTakesTheWheelRaysAlongSoTheNextStepFindsTheGroundUnderTheCar)
{
    const krQuaternion turn = QuaternionFromAxisAngle(krVertex::UnitY, 1.5707964f);
    const krVertex at{40.0f, 0.0f, -30.0f, 0.0f};
    const struct
    {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and both ways
        // fit in one table.
        void (*put)(krNewCar&, const krQuaternion&, const krVertex&);
    } ways[] = {
        {"placed", [](krNewCar& car, const krQuaternion& q, const krVertex& p)
         { car.PlaceAt(krMatrix34::FromRotation(q.ToMatrix(), p)); }},
        {"respawned",
         [](krNewCar& car, const krQuaternion& q, const krVertex& p)
         {
             krRespawnMessageData record;
             record.position = p;
             record.orientation = q;
             car.Respawn(record);
         }},
    };
    // Each way gets a fresh rig and car, so the placed and respawned runs cannot affect each
    // other.
    for (const auto& way : ways)
    {
        DrivingRig rig;
        krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
        way.put(car, turn, at);
        const krMatrix34 placed = car.Body().GetTransform();
        for (size_t i = 0; i < car.Wheels().size(); ++i)
        {
            krVertex start, direction;
            car.Wheels()[i].ray->Get(start, direction);
            ExpectPlacedNear(start,
                             placed.TransformPoint(car.Settings()->Wheels[i].Position + car.ModelOffset()),
                             1e-5f, way.what);
            // A turn about Y leaves world down unchanged, so each ray should still point along -Y;
            // the 0.01 tolerance allows for small differences.
            ExpectPlacedNear(direction, {0.0f, -1.0f, 0.0f, 0.0f}, 0.01f, way.what);
        }
        // One step is enough for every wheel to touch, and an angular speed under 0.01 shows the
        // move gave the body no spin.
        rig.Step(1);
        for (size_t i = 0; i < car.Wheels().size(); ++i)
            EXPECT_EQ(car.Wheels()[i].touched, 1) << way.what << " " << i;
        EXPECT_LT(car.Body().GetAngularVelocity().Length(), 0.01f) << way.what << ": not kicked";
    }
}

TEST(CarPlacement, TheDrawnBodyLeansAboutItsPivot)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 0.0f, 0.0f, 0.0f});
    krCarInternals::Fields(car).settings->Pivot = 0.5f;
    krCarInternals::Fields(car).settings->AccelBrakeSuspension = 1.0f;
    krCarInternals::Fields(car).settings->SteerSuspension = 1.0f;
    krCarInternals::Fields(car).pitchLean = 0.1f;
    krCarInternals::Fields(car).rollLean = 0.0f;
    krMatrix34 drawn;
    // GetDisplayTransform fills the matrix it is given and returns a reference to that same
    // matrix.
    const krMatrix34& same = car.GetDisplayTransform(drawn);
    EXPECT_EQ(&same, &drawn);
    // A pitch lean of 0.1 about a pivot 0.5 below gives y = 0.5 * (1 - cos 0.1) = 0.0024979 and z
    // = -0.5 * sin 0.1 = -0.0499167.
    ExpectPlacedNear(drawn.GetTranslation(), {0.0f, 0.0024979f, -0.0499167f, 0.0f}, 1e-6f, "lean offset");
    EXPECT_NEAR(drawn.m[1][1], std::cos(0.1f), 1e-6f);
    EXPECT_NEAR(drawn.m[2][1], std::sin(0.1f), 1e-6f);
}

TEST(CarPlacement, AStoppedDriverBrakesAndTheGhostBlinks)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    // Gear is overwritten to 3 so the check can show that ResetDriverStatus keeps the gear while
    // it sets brake to 1 and clears throttle, steering, handbrake and boost.
    krCarInternals::Inputs(car).controls = {0.7f, 0.0f, -0.4f, {}, 1, 1};
    krCarInternals::Inputs(car).controls.Gear = 3;
    car.ResetDriverStatus();
    EXPECT_EQ(car.Inputs().Controls().Brake, 1.0f);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f);
    EXPECT_EQ(car.Inputs().Controls().Steering, 0.0f);
    EXPECT_EQ(car.Inputs().Controls().Handbrake, 0);
    EXPECT_EQ(car.Inputs().Controls().Boost, 0);
    EXPECT_EQ(car.Inputs().Controls().Gear, 3);

    for (float ghost : {0.0f, -1.0f, 0.5f})
    {
        krCarInternals::Condition(car).ghostTime = ghost;
        for (int32_t n = 0; n < 6; ++n)
        {
            // Six frames cover one blink cycle. The car is hidden only when ghostTime is above 0
            // and the frame counter mod 6 is 3, 4 or 5; a time of 0 or -1 never hides it.
            const int32_t phase = krEngine::Global().GetFrameCounter() % 6;
            EXPECT_EQ(car.IsGhostBlinkHidden(), ghost > 0.0f && phase >= 3) << ghost << " " << phase;
            krEngine::Global().Frame();
        }
    }
}
