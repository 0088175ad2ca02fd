// What a following camera asks the car: the pose and direction of travel, the
// swing towards it, the level horizon, the side ram's hold, the thrown driver
// in the stunt game; and the settings of a mode blended by speed. The editor's
// questions answered on the car operations' build.
#include "engine/core/math/krMathOrientation.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/math/krCarMath.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSlotGame.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
const krVertex kCameraAt{0.0f, 5.0f, 0.0f, 0.0f};

krVertex AxisOf(const krQuaternion& q, int column)
{
    return q.ToMatrix().GetColumn(column);
}

void ExpectPointNear(const krVertex& a, const krVertex& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two records: low and high ends at speeds 10 and 50.
krCamMode CameraRecord(float fov)
{
    krCamMode record;
    record.Vel0 = 10.0f;
    record.Vel1 = 50.0f;
    record.Data[0].FOV = fov;
    record.Data[1].FOV = fov * 1.2f;
    record.Data[0].RotateAngle = 0.1f;
    record.Data[1].RotateAngle = 0.3f;
    record.Data[0].BoostFOVMult = record.Data[1].BoostFOVMult = 1.35f;
    record.Data[0].LocalLerp = 0.5f;
    record.Data[1].LocalLerp = 0.7f;
    record.Data[0].HeightOffset = 3.0f;
    record.Data[1].HeightOffset = 4.0f;
    record.blurRequest = 0.7f;
    return record;
}
} // namespace

class CarCameraAnswers : public ::testing::Test
{
protected:
    CarCameraAnswers() : slots(rig), car(rig.AddCar(kCameraAt))
    {
        krCarInternals::Fields(car).settings->Cameras = {CameraRecord(1.0f), CameraRecord(0.5f)};
        krCarInternals::Fields(car).settings->CameraVelDir = 1.0f;
        krCarInternals::Fields(car).allGrounded = 1;
        for (auto& figure : drivers)
            figure = std::make_unique<krTestOccupant>(&car, krString(u"Driver"));
    }
    ~CarCameraAnswers() override
    {
        for (krMessageReceiver*& seat : krCarInternals::Crew(car).seats)
            seat = nullptr;
    }
    krCamOrientationData Orientation(int32_t mode, krEntityCamera* camera = nullptr)
    {
        krCamOrientationData answer;
        answer.camera = camera;
        answer.mode = mode;
        EXPECT_EQ(krSendMessage<krCamOrientation>(car, answer), 1);
        return answer;
    }
    krCamMode Mode(int32_t mode, krEntityCamera* camera = nullptr)
    {
        krCamMode answer;
        answer.camera = camera;
        answer.mode = mode;
        EXPECT_EQ(krSendMessage<krCamMode>(car, answer), 1);
        return answer;
    }
    void Launch(int32_t seat, const krMatrix34& transform, const krVertex& velocity)
    {
        krTestOccupant& figure = *drivers[size_t(seat)];
        figure.Launch(transform);
        figure.velocity = velocity;
        krCarInternals::Crew(car).seats[seat] = &figure;
    }

    DrivingRig rig;
    SlotGame slots;
    krNewCar& car;
    std::unique_ptr<krTestOccupant> drivers[4];
};

TEST_F(CarCameraAnswers, TheAnswerIsTheChassisPoseAndAboveSpeed30ItsVelocityTheDirection)
{
    const krVertex offset = car.ModelOffset();
    const struct
    {
        krVertex velocity;
        bool travels;
    } cases[] = {{{0.0f, 0.0f, 0.0f, 0.0f}, false},
                 {{0.0f, 0.0f, -30.0f, 0.0f}, false},
                 {{0.0f, 0.0f, -31.0f, 0.0f}, true}};
    for (const auto& c : cases)
    {
        krCarInternals::Body(car).SetLinearVelocity(c.velocity);
        // Record 0 turns with the car; no swing to measure here.
        krCarInternals::Fields(car).settings->Cameras[0].Attached = 1;
        const krCamOrientationData answer = Orientation(0);
        ExpectPointNear(answer.targetPosition, kCameraAt + offset);
        EXPECT_EQ(answer.targetPosition.w, 0.0f);
        ExpectPointNear(answer.vector, c.velocity);
        ExpectPointNear(answer.spectatorDirection, c.travels ? c.velocity : krVertex::UnitZ);
        EXPECT_EQ(answer.flag, 0);
        EXPECT_NEAR(answer.chaseOrientation.w, 1.0f, 1e-5f);
        EXPECT_EQ(krCarInternals::Fields(car).camOrientation.spectatorDirection.z,
                  answer.spectatorDirection.z);
    }
}

TEST_F(CarCameraAnswers, WithoutCamSteerTheViewStillSwingsTowardsTheTravel)
{
    // 20 sideways and 20 forward: beyond 10 on the flat.
    krCarInternals::Body(car).SetLinearVelocity({20.0f, 0.0f, -20.0f, 0.0f});
    const float half = std::sqrt(0.5f);
    const krCamOrientationData swung = Orientation(0);
    ExpectPointNear(AxisOf(swung.chaseOrientation, 2), {half, 0.0f, half, 0.0f});
    ExpectPointNear(AxisOf(swung.attachedOrientation, 2), {half, 0.0f, half, 0.0f});
    // Steering turns it further once "CamSteer" is set.
    krVariables.Set(krString(u"CamSteer"), krString(u"1"));
    krCarInternals::Aids(car).steerValue = 1.0f;
    EXPECT_GT(std::fabs(AxisOf(Orientation(0).chaseOrientation, 2).x - half), 1e-3f);
    // Slow, or an attached record, or one beyond the records: no swing.
    for (auto [velocity, mode] :
         {std::pair{krVertex{5.0f, 0.0f, -5.0f, 0.0f}, 0}, std::pair{krVertex{20.0f, 0.0f, -20.0f, 0.0f}, 5}})
    {
        krCarInternals::Body(car).SetLinearVelocity(velocity);
        ExpectPointNear(AxisOf(Orientation(mode).chaseOrientation, 2), krVertex::UnitZ);
    }
}

TEST_F(CarCameraAnswers, InTheAirTheViewNeverLooksDown)
{
    // The nose down: the body's Z axis points below the horizon.
    krCarInternals::Body(car).SetQuaternion(QuaternionFromAxisAngle(krVertex::UnitX, 0.5f));
    const krVertex z = car.Body().GetRotation().GetColumn(2);
    ASSERT_LT(z.y, -0.1f);
    // A mode beyond the records skips the swing, not the horizon.
    krCarInternals::Fields(car).allGrounded = 1;
    ExpectPointNear(AxisOf(Orientation(7).chaseOrientation, 2), z);
    krCarInternals::Fields(car).allGrounded = 0;
    const krVertex level = AxisOf(Orientation(7).chaseOrientation, 2);
    EXPECT_NEAR(level.y, 0.0f, 1e-6f);
    ExpectPointNear(level, UnitOr(krVertex{z.x, 0.0f, z.z, 0.0f}, krVertex::UnitZ));
    // The horizon is level either way: no roll.
    EXPECT_NEAR(AxisOf(Orientation(7).chaseOrientation, 0).y, 0.0f, 1e-6f);
}

TEST_F(CarCameraAnswers, ASideRamHoldsTheSidewaysPlaceThenFadesItOut)
{
    krCarInternals::Fields(car).settings->RamForce = 100.0f;
    krCarInternals::Fields(car).settings->RamTimer = 2.0f;
    const float x = (kCameraAt + car.ModelOffset()).x;
    // No ram yet: nothing to hold.
    krCarInternals::Aids(car).ramStartPosition = {x + 5.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_NEAR(Orientation(0).targetPosition.x, x, 1e-5f);
    krCarInternals::Aids(car).ramStarted = 1;
    const struct
    {
        float time;
        float x;
    } steps[] = {{1.0f, x + 5.0f}, {2.4f, x + 2.5f}, {2.6f, x + 0.625f}, {3.0f, x}};
    for (const auto& step : steps)
    {
        krCarInternals::Aids(car).ramTime = step.time;
        const krCamOrientationData answer = Orientation(0);
        EXPECT_NEAR(answer.targetPosition.x, step.x, 1e-4f) << step.time;
        EXPECT_NEAR(answer.targetPosition.y, kCameraAt.y + car.ModelOffset().y, 1e-4f) << step.time;
        EXPECT_EQ(answer.targetPosition.w, 0.0f);
    }
    // The fade moved the start along with it.
    EXPECT_NEAR(car.Aids().RamStartPosition().x, x + 0.625f, 1e-4f);
}

TEST_F(CarCameraAnswers, InTheStuntGameThePlayersCameraFollowsItsThrownDriver)
{
    krEntityCamera camera(nullptr);
    slots.slots = {{nullptr, 0}, {&camera, 1}};
    const krMatrix34 thrown = krMatrix34::FromRotation(
        QuaternionFromAxisAngle(krVertex::UnitY, 0.7f).ToMatrix(), {7.0f, 8.0f, 9.0f, 1.0f});
    Launch(1, thrown, {1.0f, 2.0f, 3.0f, 0.0f});
    const krCamOrientationData before = Orientation(0, &camera);
    EXPECT_EQ(before.flag, 0);

    slots.options.gameType = 2;
    krCarInternals::Fields(car).camOrientation.mode = 42;
    const krCamOrientationData answer = Orientation(0, &camera);
    EXPECT_EQ(answer.flag, 1);
    ExpectPointNear(answer.targetPosition, {7.0f, 8.0f, 9.0f, 0.0f});
    EXPECT_EQ(answer.targetPosition.w, 0.0f);
    ExpectPointNear(answer.vector, {1.0f, 2.0f, 3.0f, 0.0f});
    ExpectPointNear(answer.spectatorDirection, {1.0f, 2.0f, 3.0f, 0.0f});
    ExpectPointNear(AxisOf(answer.chaseOrientation, 2), thrown.GetRotation().GetColumn(2));
    EXPECT_EQ(answer.attachedOrientation.y, answer.chaseOrientation.y);
    // Nothing is kept of it.
    EXPECT_EQ(krCarInternals::Fields(car).camOrientation.mode, 42);
    // A camera that is no player's asks for slot 0, whose seat is empty.
    EXPECT_EQ(Orientation(0, nullptr).flag, 0);

    // The mode's settings are the driver's, at standstill.
    krCamMode& settings = drivers[1]->cameraSettings;
    settings = CameraRecord(0.9f);
    settings.Vel0 = -10.0f;
    settings.Vel1 = 10.0f;
    const krCamMode mode = Mode(1, &camera);
    EXPECT_EQ(mode.Data[0].FOV, 0.9f);
    EXPECT_EQ(mode.Data[0].HeightOffset, 0.0f);
    EXPECT_EQ(mode.Data[1].HeightOffset, 0.0f);
    EXPECT_EQ(mode.blend, 0.5f);
    EXPECT_EQ(mode.rumble, 1.0f);
}

TEST_F(CarCameraAnswers, WithoutPlayerSlotsNoThrownDriverIsFollowed)
{
    slots.options.gameType = 2;
    Launch(0, krMatrix34::Identity, krVertex::Zero);
    EXPECT_EQ(Orientation(0).flag, 0);
    // The seat holds slot 0's driver once there is a slot 0.
    slots.slots = {{nullptr, 0}};
    EXPECT_EQ(Orientation(0).flag, 1);
}

TEST_F(CarCameraAnswers, WhileTheInputIsLockedTheLastAnswerHolds)
{
    const krCamOrientationData last = Orientation(0);
    krCarInternals::Inputs(car).inputLocked = 1;
    krCarInternals::Body(car).SetPosition({50.0f, 5.0f, 0.0f, 0.0f});
    const krCamOrientationData held = Orientation(1);
    EXPECT_EQ(held.targetPosition.x, last.targetPosition.x);
    EXPECT_EQ(held.mode, 0);
}

TEST_F(CarCameraAnswers, TheModesSettingsBlendBySpeedRollWithTheSteeringAndWidenWhileBoosting)
{
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -30.0f, 0.0f});
    krCarInternals::Aids(car).steerValue = 0.5f;
    krCarInternals::Fields(car).groundedBlend = 0.5f;
    krCarInternals::Aids(car).boostFovScale = 1.1f;
    krCarInternals::Aids(car).boostFovBlend = 1.0f;
    // The index wraps: record 0.
    const krCamMode mode = Mode(2);
    EXPECT_FLOAT_EQ(mode.blend, 0.5f);
    // 0.5 x (0.1 + 0.2 x 0.5) about Z.
    const krQuaternion roll = QuaternionFromAxisAngle(krVertex::UnitZ, 0.1f);
    EXPECT_FLOAT_EQ(mode.extraRotation.z, roll.z);
    EXPECT_FLOAT_EQ(mode.extraRotation.w, roll.w);
    EXPECT_FLOAT_EQ(mode.Data[0].FOV, 1.485f);
    EXPECT_FLOAT_EQ(mode.Data[1].FOV, 1.2f * 1.485f);
    EXPECT_FLOAT_EQ(mode.Data[0].LocalLerp, 0.25f);
    EXPECT_FLOAT_EQ(mode.Data[1].LocalLerp, 0.35f);
    EXPECT_EQ(mode.Data[0].HeightOffset, 0.0f);
    EXPECT_EQ(mode.rumble, 1.0f);
    EXPECT_EQ(mode.blurRequest, 0.0f);
    EXPECT_EQ(Mode(-1).Data[0].FOV, 0.5f * 1.485f);

    // At exactly the low speed the blend is 0.
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -10.0f, 0.0f});
    EXPECT_EQ(Mode(0).blend, 0.0f);
    // With the driver thrown out both views are the low one, not widened.
    Launch(0, krMatrix34::Identity, krVertex::Zero);
    const krCamMode thrown = Mode(0);
    EXPECT_EQ(thrown.Data[0].FOV, 1.0f);
    EXPECT_EQ(thrown.Data[1].FOV, 1.0f);
    EXPECT_EQ(thrown.blurRequest, 0.7f);

    // A car without camera records leaves the record as it was asked.
    krCarInternals::Fields(car).settings->Cameras.clear();
    const krCamMode none = Mode(3);
    EXPECT_EQ(none.mode, 3);
    EXPECT_EQ(none.Data[0].FOV, krCamMode().Data[0].FOV);
}

TEST_F(CarCameraAnswers, TheEditorsIndexBeyondTheRecordsLeavesItsPayload)
{
    krCamMode other;
    for (int32_t index : {-1, 2, 99})
    {
        krCamEditData edit{index, &other};
        krSendMessage<krCamEdit>(car, edit);
        EXPECT_EQ(edit.settings, &other) << index;
    }
    krCamEditData edit{1, &other};
    krSendMessage<krCamEdit>(car, edit);
    EXPECT_EQ(edit.settings, &krCarInternals::Fields(car).settings->Cameras[1]);
}
