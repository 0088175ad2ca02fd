#pragma once
// The questions a camera asks the entity it follows, and the camera settings
// record that cars, characters and helicopters keep per camera mode. Each is
// answered in place: the asker fills the record with defaults, calls the
// target's HandleMessage with the connection pair (0, 0) and reads the record
// back; a result of 0 means the target did not answer. The records hold the
// asking camera's address and never leave the process.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krEntityCamera;
struct krCamModeOverride;

// Any entity's motion state.
struct krOrientationData
{
    krVertex position;
    krQuaternion orientation;
    krVertex linearVelocity;
};
static_assert(sizeof(krOrientationData) == 48);

// Where the target is and how a camera following it is turned.
struct krCamOrientationData
{
    // Enters the message class into the message-name registry, once.
    krCamOrientationData();

    krEntityCamera* camera = nullptr;
    int32_t mode = 0;
    krVertex targetPosition;
    // Used when the settings say Attached, the chase orientation otherwise.
    krQuaternion attachedOrientation;
    krQuaternion chaseOrientation;
    // The camera reads neither of these two nor the flag.
    krVertex vector;
    krQuaternion quaternion;
    // Where the spectator camera jumps to, seen from the target.
    krVertex spectatorDirection;
    uint8_t flag = 0;
};

// What the target wants of the camera for this update; it changes the record
// only to ask for another mode, options or field of view.
struct krCamModeOverrideData
{
    krEntityCamera* camera = nullptr;
    int32_t mode = 0;
    // Spectator options: 1 jumps on every update, not only beyond 750; 0 never
    // jumps and does not collide the view ray; 0 does not set the ray up.
    uint8_t jumpAlways = 0;
    uint8_t reposition = 1;
    uint8_t useRay = 1;
    float fov = 0.0f;
    [[no_unique_address]] krMessageNameEntry<krCamModeOverride> entered = {};
};

// One end of a camera mode's blend.
struct krCamModeValues
{
    float FOV = 0.7853982f; // radians
    float RotLerp = 1.0f;
    float LocalLerp = 1.0f;
    float WorldLerp = 1.0f;
    float WorldYLerp = 1.0f;
    float TargetLerp = 1.0f;
    float PosRumbleMult = 1.0f;
    float RotRumbleMult = 1.0f;
    float RumbleLerp = 1.0f;
    float PosShock = 1.0f;
    float RotShock = 1.0f;
    // For the target; files that leave it out get the value of its neighbours.
    float ShockLerp = 1.0f;
    float RotateAngle = 1.0f;
    float RotateLerp = 1.0f;
    float EffectRumbleLerp = 5.0f;
    float MotionBlur = 0.0f;
    float MotionBlurLerp = 1.0f;
    float HeightOffset = 0.0f;
    float HeightOffsetLerp = 1.0f;
    float LocalHeightOffsetScalar = 0.5f;
    // For the target.
    float BoostFOVMult = 1.0f;
    float SkarCam = 0.0f;
};
static_assert(sizeof(krCamModeValues) == 22 * sizeof(float));

// The camera settings record and the message that asks a target for the record
// of a mode. A target answers by copying its record over the payload and
// setting the blend and the fields after it.
struct krCamMode
{
    using Payload = krCamMode;
    KR_CLASS_IDENTITY(krCamMode)

    // The question: the asking camera and the mode asked for.
    krEntityCamera* camera = nullptr;
    int32_t mode = 0;
    // In the target's turned frame; the rotation is kept and saved, the camera
    // does not read it.
    krVertex offset;
    krQuaternion rotation;
    krVertex lookOffset;
    // The low and high end of the blend.
    krCamModeValues Data[2];
    // Speeds of the two ends.
    float Vel0 = 0.0f;
    float Vel1 = 0.0f;
    uint8_t EntityVisible = 1;
    // 1: the camera turns with the target and keeps no look point.
    uint8_t Attached = 0;
    // Where between Data[0] and Data[1] the answer lies; a target that writes
    // none leaves the low end.
    float blend = 0.0f;
    krQuaternion extraRotation;
    float shock = 0.0f;
    float rumble = 0.0f;
    // For the renderer, through the camera.
    float blurRequest = 0.0f;
    [[no_unique_address]] krMessageNameEntry<krCamMode> entered = {};
};

KR_MESSAGE_CLASS(krOrientation, krOrientationData)
KR_MESSAGE_CLASS(krCamOrientation, krCamOrientationData)
KR_MESSAGE_CLASS(krCamModeOverride, krCamModeOverrideData)
