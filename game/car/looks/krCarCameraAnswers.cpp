// What a following camera asks the car: where to look from and how to turn
// (the view turns with the steering, swings towards the direction of travel,
// keeps its horizon and holds its sideways place during a side ram), and the
// settings of its mode blended by speed (roll with the steering, a wider view
// while boosting). In the stunt game the player whose driver was thrown out
// follows the driver instead.
#include "engine/core/math/krMathOrientation.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Above this speed the car reports its velocity as its direction.
constexpr float kDirectionSpeed = 30.0f;
// The view swings towards the travel only above this flat speed.
constexpr float kSwingSpeed = 10.0f;
// The ram's hold fades over this many seconds after the ram.
constexpr float kRamFade = 0.8f;
const krVertex kCameraForward{0.0f, 0.0f, -1.0f, 0.0f};

// The seat of the local player whose camera asks, slot 0 when the camera is
// no player's; -1 without that slot.
int32_t SeatOfCamera(const krGamePlayers& game, const krEntityCamera* camera)
{
    const int32_t player = std::max(game.FindPlayerByCamera(camera), 0);
    return player < game.GetPlayerSlotCount() ? game.GetPlayerSeat(player) : -1;
}

// The blend of a camera record between its two speeds.
float SpeedBlend(const krCamMode& settings, float speed)
{
    if (settings.Vel0 >= speed) return 0.0f;
    if (speed >= settings.Vel1) return 1.0f;
    return (speed - settings.Vel0) / (settings.Vel1 - settings.Vel0);
}

float Mix(float low, float high, float t)
{
    return low + (high - low) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void krNewCar::OnCamOrientation(krCamOrientationData& answer)
{
    const krCarOccupant* thrown =
        GameType() == krGameTypeStuntman ? LaunchedOccupant(SeatOfCamera(Game(), answer.camera)) : nullptr;
    if (thrown)
    {
        const krMatrix34 transform = thrown->GetTransform();
        const krVertex at = transform.GetTranslation();
        answer.targetPosition = {at.x, at.y, at.z, 0.0f};
        answer.vector = answer.spectatorDirection = thrown->GetVelocity();
        answer.attachedOrientation = answer.chaseOrientation = QuaternionOf(transform.GetRotation());
        answer.flag = 1;
        return;
    }
    if (inputs.inputLocked)
    {
        answer = camOrientation;
        return;
    }

    const krMatrix33 rotation = chassisBody.GetRotation();
    const krVertex velocity = chassisBody.GetLinearVelocity();
    const float moving = velocity.Length();
    const krVertex position = rotation * ModelOffset() + chassisBody.GetPosition();
    answer.targetPosition = {position.x, position.y, position.z, 0.0f};
    answer.attachedOrientation = answer.chaseOrientation = chassisBody.GetQuaternion();
    answer.vector = velocity;
    answer.spectatorDirection = moving > kDirectionSpeed ? velocity : rotation.GetColumn(2);

    const int32_t index = answer.mode;
    if (index >= 0 && size_t(index) < settings->Cameras.size() && !settings->Cameras[size_t(index)].Attached)
    {
        const float lock = settings->Wheels.empty() ? 0.0f : SteerLock(settings->Wheels[0], moving);
        const float angle = aids.steerValue * lock * CarVariable(Game().GetSettings(), u"CamSteer", 0.0f);
        const krMatrix33 steered = rotation * QuaternionFromAxisAngle(krVertex::UnitY, angle).ToMatrix();
        const krVertex local = IntoFrame(rotation, velocity);
        if (std::sqrt(local.x * local.x + local.z * local.z) > kSwingSpeed)
        {
            krVertex d = steered * krVertex{local.x, 0.0f, -local.z, 0.0f};
            d.y = std::max(d.y, 0.0f);
            d = UnitOr(d, kCameraForward);
            const krVertex up = answer.attachedOrientation.ToMatrix().GetColumn(1);
            const krQuaternion travel = QuaternionOf(OrientationFromDirectionUp(d, up));
            answer.attachedOrientation.Slerp(answer.chaseOrientation, travel, settings->CameraVelDir);
            answer.attachedOrientation = answer.chaseOrientation;
        }
    }

    // A level horizon; in the air the view never looks down.
    krVertex z = answer.chaseOrientation.ToMatrix().GetColumn(2);
    if (!allGrounded) z.y = std::max(z.y, 0.0f);
    answer.chaseOrientation = QuaternionOf(OrientationFromDirection(UnitOr(z, kCameraForward)));

    if (settings->RamForce != 0.0f && aids.ramStarted)
    {
        const krMatrix33 turn = answer.attachedOrientation.ToMatrix();
        const krVertex p = IntoFrame(turn, answer.targetPosition);
        const krVertex k = IntoFrame(turn, aids.ramStartPosition);
        const float timer = settings->RamTimer;
        if (aids.ramTime < timer)
            answer.targetPosition = turn * krVertex{k.x, p.y, p.z, 0.0f};
        else if (aids.ramTime < timer + kRamFade)
        {
            const float f = 1.0f - std::clamp(aids.ramTime - timer, 0.0f, kRamFade) / kRamFade;
            const float x = p.x + (k.x - p.x) * std::clamp(f, 0.0f, 1.0f);
            answer.targetPosition = turn * krVertex{x, p.y, p.z, 0.0f};
            aids.ramStartPosition = answer.targetPosition;
        }
        answer.targetPosition.w = 0.0f;
    }
    camOrientation = answer;
}

void krNewCar::OnCamMode(krCamMode& answer)
{
    const int32_t seat = SeatOfCamera(Game(), answer.camera);
    krCarOccupant* thrown = GameType() == krGameTypeStuntman ? LaunchedOccupant(seat) : nullptr;
    if (thrown)
    {
        answer = thrown->GetCameraSettings();
        answer.Data[0].HeightOffset = answer.Data[1].HeightOffset = 0.0f;
        answer.blend = SpeedBlend(answer, 0.0f);
        answer.rumble = 1.0f;
        return;
    }
    // Without camera settings the record stays as it was asked.
    const int32_t count = int32_t(settings->Cameras.size());
    if (count == 0) return;
    const int32_t index = ((answer.mode % count) + count) % count;
    answer = settings->Cameras[size_t(index)];
    for (krCamModeValues& end : answer.Data)
    {
        end.HeightOffset = 0.0f;
        end.LocalLerp *= groundedBlend;
    }
    const float moving = chassisBody.GetLinearVelocity().Length();
    const float t = SpeedBlend(answer, moving);
    answer.blend = t;
    answer.extraRotation = QuaternionFromAxisAngle(
        krVertex::UnitZ, aids.steerValue * Mix(answer.Data[0].RotateAngle, answer.Data[1].RotateAngle, t));
    // The record's word after the shock says the car answered.
    answer.rumble = 1.0f;
    if (LaunchedOccupant(0))
    {
        answer.Data[1].FOV = answer.Data[0].FOV;
        return;
    }
    const float mult = Mix(answer.Data[0].BoostFOVMult, answer.Data[1].BoostFOVMult, t);
    const float widen =
        1.0f + (mult * aids.boostFovScale - 1.0f) * std::clamp(aids.boostFovBlend, 0.0f, 1.0f);
    answer.Data[0].FOV *= widen;
    answer.Data[1].FOV *= widen;
    // No variable sets the speed mask's strength.
    answer.blurRequest = 0.0f;
}
