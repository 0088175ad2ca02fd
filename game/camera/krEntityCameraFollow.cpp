// One pass of the entity camera's update: the target's wishes, then the
// spectator or the following pose, then the free pose and the listener.
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/camera/krCameraOwner.h"
#include "game/camera/krEntityCamera.h"

#include <algorithm>

namespace krCameraFollow
{
// Beyond this squared distance the spectator jumps (750 units).
constexpr float kSpectatorRangeSquared = 562500.0f;
// The spectator stands 500 units from the target along its spectator direction and 75 units
// higher.
constexpr float kSpectatorDistance = 500.0f;
constexpr float kSpectatorHeight = 75.0f;
// The spectator's ray starts above the target.
constexpr float kSpectatorEyeHeight = 10.0f;
constexpr float kRayStart = 20.0f;
constexpr float kRayOvershoot = 5.0f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// a moves towards b by k, k taken within [0, 1].
float Approach(float a, float b, float k)
{
    // Clamping k makes a factor above 1 land on b instead of overshooting. For example,
    // Approach(0, 10, 0.3) is 3, while a k of 2 gives 10.
    return a + (b - a) * Clamp01(k);
}

krVertex Approach(const krVertex& a, const krVertex& b, float k)
{
    // The result's w is always 0.
    return {Approach(a.x, b.x, k), Approach(a.y, b.y, k), Approach(a.z, b.z, k), 0.0f};
}

// The value of a settings field at blend t.
float Blend(const krCamMode& settings, float krCamModeValues::*field, float t)
{
    // Interpolates between Data[0] and Data[1] by t; for example, FOV 60 and 90 at t 0.5 gives 75.
    const float low = settings.Data[0].*field;
    return low + (settings.Data[1].*field - low) * t;
}

krQuaternion QuaternionOf(const krMatrix33& rotation)
{
    krQuaternion q;
    return q.FromMatrix(rotation);
}

bool IsStoredSettingsMode(int32_t mode)
{
    return mode == krEntityCamera::kStoredSettingsModes[0] || mode == krEntityCamera::kStoredSettingsModes[1];
}
} // namespace krCameraFollow

void krEntityCamera::UpdatePass(float dt)
{
    UpdateViewport();
    // Every pass forces a perspective projection.
    projectionKind = krProjectionKind::Perspective;
    krMessageReceiver* target = FindTarget();
    // The target may override the mode and fills the fov and the spectator flags used below;
    // without a target, wanted keeps the camera's own mode and fov.
    krCamModeOverrideData wanted;
    wanted.camera = this;
    wanted.mode = mode;
    wanted.fov = fov;
    if (target) krSendMessage<krCamModeOverride>(*target, wanted);

    krCamOrientationData answer;
    answer.camera = this;
    answer.mode = mode;
    // With a script camera running, no target, or a target that answers 0, the pose is left as it
    // was, and only the free pose and listener update.
    const bool scripted = owner_ && owner_->HasActiveScriptCamera();
    if (!scripted && target && krSendMessage<krCamOrientation>(*target, answer) != 0)
    {
        // In the target-controlled and free modes something else places the camera, so only
        // visibility and blur are set here.
        if (wanted.mode == kTargetControlledMode || wanted.mode == kFreeCameraMode)
        {
            entityVisible = true;
            motionBlur = 0.0f;
        }
        else if (wanted.mode == kSpectatorMode)
        {
            FollowSpectator(answer, wanted);
        }
        else
        {
            krCamMode settings;
            settings.camera = this;
            settings.mode = wanted.mode;
            // The target fills the mode's settings; modes 10 and 11 then replace them entirely
            // with storedSettings.
            krSendMessage<krCamMode>(*target, settings);
            if (krCameraFollow::IsStoredSettingsMode(wanted.mode)) settings = storedSettings;
            FollowPose(answer, settings, dt);
        }
    }

    // This runs after any pose change, so the free pose and the listener see this pass's result.
    SyncFreeCamera();
    UpdateListener(dt);
}

void krEntityCamera::UpdateViewport()
{
    krVideo* video = owner_ ? owner_->GetEngine().GetVideo() : nullptr;
    // Only an active camera with a video device resizes; any other camera keeps its viewport and
    // aspect.
    if (!video || !active) return;
    const int32_t screen[4] = {0, 0, video->Width, video->Height};
    SetViewport(screen);
    const float ratio = stepVariables_.aspectRatio;
    // An AspectRatio of 0 takes the screen's; for example, 1280x720 gives about 1.78.
    aspect = ratio != 0.0f ? ratio : float(video->Width) / float(video->Height);
}

void krEntityCamera::FollowSpectator(const krCamOrientationData& answer, const krCamModeOverrideData& wanted)
{
    const krVertex p = answer.targetPosition;
    const krVertex fromTarget = position - p;
    const float distanceSquared = fromTarget.LengthSquared();
    // A jump needs both the human option and the target's permission, and then happens always or
    // beyond 750 units. For example, at 800 units away, 640000 exceeds 562500.
    if (spectatorReposition && wanted.reposition != 0 &&
        (wanted.jumpAlways != 0 || distanceSquared > krCameraFollow::kSpectatorRangeSquared))
    {
        const krVertex v = answer.spectatorDirection.Normalized();
        position = {p.x + krCameraFollow::kSpectatorDistance * v.x,
                    p.y + krCameraFollow::kSpectatorDistance * v.y + krCameraFollow::kSpectatorHeight,
                    p.z + krCameraFollow::kSpectatorDistance * v.z, 0.0f};
    }
    motionBlur = 0.0f;
    // The spectator faces the target: the direction from the target to the camera becomes an
    // orientation, conjugated like the other orientations set here.
    orientation =
        krCameraFollow::QuaternionOf(OrientationFromDirection((position - p).Normalized())).Conjugate();
    entityVisible = true;
    const krVertex eye{p.x, p.y + krCameraFollow::kSpectatorEyeHeight, p.z, 0.0f};
    // The ray runs from just above the target to the camera, and it collides now only when
    // repositioning is allowed.
    if (spectatorRay && wanted.useRay != 0) AimViewRay(eye, position, wanted.reposition != 0);
    SetFov(wanted.fov);
}

void krEntityCamera::FollowPose(const krCamOrientationData& answer, const krCamMode& answered, float dt)
{
    // This is a copy, because look-back negates its offsets.
    krCamMode settings = answered;
    entityVisible = settings.EntityVisible != 0;
    // blend is clamped to [0, 1], and every at() field is interpolated by it.
    const float t = krCameraFollow::Clamp01(settings.blend);
    const auto at = [&settings, t](float krCamModeValues::*field)
    { return krCameraFollow::Blend(settings, field, t); };

    // turn eases towards the attached or the chase orientation by RotLerp each pass, not scaled by
    // dt, and below it rotates the offsets into world space.
    turn.Slerp(turn, settings.Attached != 0 ? answer.attachedOrientation : answer.chaseOrientation,
               at(&krCamModeValues::RotLerp));
    const krMatrix33 turned = turn.ToMatrix();
    // Look-back mirrors both offsets in z, but only when there is an input device.
    if (GetInput() && lookBack)
    {
        settings.offset.z = -settings.offset.z;
        settings.lookOffset.z = -settings.lookOffset.z;
    }
    // A wider view pulls the camera back; for example, FOVPos 2, FOV 60 and FOVPosBase 100 add 20
    // to z.
    settings.offset.z += stepVariables_.fovPos * at(&krCamModeValues::FOV) - stepVariables_.fovPosBase;
    // With the default ModeLerp of 10000 the clamp makes the factor 1, so the offsets jump
    // straight to the new mode's.
    const float modeLerp = stepVariables_.modeLerp;
    smoothedOffset = krCameraFollow::Approach(smoothedOffset, settings.offset, modeLerp);
    smoothedLookOffset = krCameraFollow::Approach(smoothedLookOffset, settings.lookOffset, modeLerp);

    const krVertex o = turned * smoothedOffset;
    const float localLerp = at(&krCamModeValues::LocalLerp);
    // y eases at ten times LocalLerp, clamped to 1, so height settles faster than x and z.
    smoothedWorldOffset = {krCameraFollow::Approach(smoothedWorldOffset.x, o.x, localLerp),
                           krCameraFollow::Approach(smoothedWorldOffset.y, o.y, 10.0f * localLerp),
                           krCameraFollow::Approach(smoothedWorldOffset.z, o.z, localLerp), 0.0f};
    const krVertex& goal = answer.targetPosition;
    const float worldLerp = at(&krCamModeValues::WorldLerp);
    // The followed point lags the target, with y at its own rate, WorldYLerp.
    smoothedTarget = {krCameraFollow::Approach(smoothedTarget.x, goal.x, worldLerp),
                      krCameraFollow::Approach(smoothedTarget.y, goal.y, at(&krCamModeValues::WorldYLerp)),
                      krCameraFollow::Approach(smoothedTarget.z, goal.z, worldLerp), 0.0f};

    // Each amplitude combines the target's rumble and shock, scaled per mode, with the effect
    // rumble added by AddPositionRumble or AddRotationRumble.
    const float positionAmplitude = at(&krCamModeValues::PosRumbleMult) * settings.rumble +
                                    at(&krCamModeValues::PosShock) * settings.shock + effectRumblePosition;
    const float rotationAmplitude = at(&krCamModeValues::RotRumbleMult) * settings.rumble +
                                    at(&krCamModeValues::RotShock) * settings.shock + effectRumbleRotation;
    // Effect rumble decays by EffectRumbleLerp times dt each pass; for example, a rate of 2 and dt
    // 0.1 keeps 80%, and a product of 1 or more clears it.
    const float decay = 1.0f - krCameraFollow::Clamp01(at(&krCamModeValues::EffectRumbleLerp) * dt);
    effectRumblePosition *= decay;
    effectRumbleRotation *= decay;
    const float rumbleLerp = at(&krCamModeValues::RumbleLerp);
    // Each pass the shakes ease towards a fresh random goal by RumbleLerp.
    positionShake = krCameraFollow::Approach(positionShake,
                                             RandomVector(-positionAmplitude, positionAmplitude), rumbleLerp);
    krQuaternion shakeGoal;
    RandomRotation(shakeGoal, -rotationAmplitude, rotationAmplitude);
    rotationShake.Slerp(rotationShake, shakeGoal, rumbleLerp);
    extraRotation.Slerp(extraRotation, settings.extraRotation, at(&krCamModeValues::RotateLerp));

    blurRequest = settings.blurRequest;
    // Blur and height ease by their rate times dt, unlike the pose factors, which apply per pass.
    motionBlur = krCameraFollow::Approach(motionBlur, at(&krCamModeValues::MotionBlur),
                                          at(&krCamModeValues::MotionBlurLerp) * dt);
    heightOffset = krCameraFollow::Approach(heightOffset, at(&krCamModeValues::HeightOffset),
                                            at(&krCamModeValues::HeightOffsetLerp) * dt);
    // The share splits heightOffset between the rotated offset and world y. Both parts go into
    // position.y, so the split changes only the eye used by the chase look below.
    const float localShare = at(&krCamModeValues::LocalHeightOffsetScalar);
    const float localHeight = localShare * heightOffset;
    const float worldHeight = heightOffset * (1.0f - localShare);

    const krVertex& w = smoothedWorldOffset;
    position = {w.x + smoothedTarget.x + positionShake.x,
                worldHeight + (w.y + localHeight) + smoothedTarget.y + positionShake.y,
                w.z + smoothedTarget.z + positionShake.z, 0.0f};
    lastPosition = position;

    // Attached: the camera takes the target's attached orientation with the extra rotation,
    // half-turned when looking back, with the shake applied on top.
    if (settings.Attached != 0)
    {
        krQuaternion attached = answer.attachedOrientation * extraRotation;
        if (lookBack) attached = attached * HalfTurnY();
        orientation = rotationShake * attached.Conjugate();
    }
    else
    {
        // Chase: the look point eases towards the rotated look offset, and the camera faces along
        // eye minus look point, with Y up.
        smoothedLookPoint = krCameraFollow::Approach(smoothedLookPoint, turned * smoothedLookOffset,
                                                     at(&krCamModeValues::TargetLerp));
        const krVertex eye{w.x, w.y + localHeight, w.z, 0.0f};
        const krQuaternion chase = krCameraFollow::QuaternionOf(
            OrientationFromDirectionUp((eye - smoothedLookPoint).Normalized(), krVertex::UnitY));
        orientation = rotationShake * (chase * extraRotation).Conjugate();
        // Only the chase case aims and collides the view ray from the smoothed target to the
        // camera.
        AimViewRay(smoothedTarget, position, true);
    }

    // The mode's FOV is applied unless the camera flies free or the camera-edit switch keeps the
    // editor's value.
    if (mode != kFreeCameraMode && !(owner_ && owner_->IsCameraEditOn())) SetFov(at(&krCamModeValues::FOV));
}

void krEntityCamera::AimViewRay(const krVertex& from, const krVertex& to, bool collide)
{
    const krVertex toward = to - from;
    const float distance = toward.Length();
    // A zero-length or NaN span leaves the ray as it was.
    if (!(distance > 0.0f)) return;
    const krVertex direction = toward.Normalized();
    viewRay_.Set(from + direction * krCameraFollow::kRayStart, direction);
    // The length counts from the shifted start; for example, a 300-unit span gives a ray from 20
    // to 325 along the aim.
    viewRay_.SetLength(distance + krCameraFollow::kRayOvershoot);
    if (!collide || !owner_) return;
    if (krPhysicsWorld* world = owner_->GetCameraPhysicsWorld()) world->CollideGeometry(&viewRay_);
}
