/*
 * Builds and drives the entity camera outside its follow pass. The constructor sets up the view
 * ray as a probe that collides with world geometry, sets the viewport and, when there is an audio
 * device, registers a listener. Each world step OnFinalUpdate reads the variables and runs two
 * update passes; Update then builds the view from the free pose or the follow pose. OnContact
 * pulls the camera in front of what the view ray hit, since the ray names this camera as its
 * receiver. SetCameraMode, SyncFreeCamera and UpdateListener share the mode, the two poses and the
 * listener's step count with the follow pass.
 */
#include "game/camera/krEntityCamera.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMath.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/camera/krCameraOwner.h"

#include <cmath>

namespace
{
// Only world geometry stops the view ray.
constexpr uint32_t kViewRayCollides = krCollisionCategory::kWorld;
constexpr float kViewRayLength = 1.0f;
constexpr float kFarClip = 3000000.0f;
// A windowless level load still makes a camera per local player.
constexpr int32_t kWindowlessViewport[4] = {0, 0, 1024, 768};
// How far in front of a wall the view ray pulls the camera.
constexpr float kWallStandOff = 35.0f;
// Each update is sent as a krFinalUpdate, which runs two passes, so settling makes 200 passes in
// all.
constexpr int32_t kSettleUpdates = 100;

int32_t KeyCode(const char16_t* name)
{
    // A name without a key code gives -1.
    return krInput::FindKeyCode(krString(name)).value_or(-1);
}
} // namespace

void krEntityCamera::DeclareMessages(krMessageDeclarer<krEntityCamera>& messages)
{
    messages.Handle<krUserInput, &krEntityCamera::OnUserInput>();
    messages.Handle<krFinalUpdate, &krEntityCamera::OnFinalUpdate>();
    messages.Handle<krContact, &krEntityCamera::OnContact>();
}

krEntityCamera::krEntityCamera(krCameraOwner* owner) : owner_(owner), viewRay_(kViewRayLength)
{
    // The stored settings used by modes 10 and 11 start attached, so they follow the target's
    // attached orientation.
    storedSettings.Attached = 1;
    distanceLod = 1;
    viewRay_.SetCategoryBits(krCollisionCategory::kProbe);
    viewRay_.SetCollideBits(kViewRayCollides);
    viewRay_.SetParams(false, false);
    viewRay_.receiver = this;
    viewRay_.flags |= krGeometry::Query;
    SetNearClip(1.0f);
    SetFarClip(kFarClip);

    // The viewport starts as the whole screen; while the camera is active, UpdateViewport resizes
    // it on every pass.
    krVideo* video = owner_ ? owner_->GetEngine().GetVideo() : nullptr;
    if (video)
    {
        const int32_t screen[4] = {0, 0, video->Width, video->Height};
        SetViewport(screen);
    }
    else
    {
        SetViewport(kWindowlessViewport);
    }
    // audio_ remembers the device so the destructor unregisters the listener from that same
    // device; without a device there is no listener.
    audio_ = owner_ ? owner_->GetEngine().GetAudio() : nullptr;
    if (audio_)
    {
        listener_ = std::make_unique<krCameraListener>(this);
        audio_->AddListener(listener_.get());
    }
}

krEntityCamera::~krEntityCamera()
{
    // listener_ is destroyed only after this body runs, so the device has already dropped it.
    if (audio_) audio_->RemoveListener(listener_.get());
}

krQuaternion krEntityCamera::HalfTurnY()
{
    // w is cos(pi/2), which is nearly 0 in floats, so the quaternion is about a half turn round Y.
    return {0.0f, 1.0f, 0.0f, std::cos(HalfPi)};
}

krInput* krEntityCamera::GetInput() const
{
    return owner_ ? owner_->GetEngine().GetInput() : nullptr;
}

void krEntityCamera::Update()
{
    KR_ASSERT_MAIN_THREAD();
    // The free mode views from the free pose, which SyncFreeCamera keeps apart from the follow
    // pose.
    if (mode == kFreeCameraMode)
    {
        // The key code is looked up on first use and kept from then on.
        static const int32_t lookBackKey = KeyCode(u"KRK_B");
        krInput* input = GetInput();
        const bool back = input && input->IsDown(lookBackKey);
        view = ComputeViewMatrix(freePosition, back ? HalfTurnY() * freeOrientation : freeOrientation, scale);
    }
    else
    {
        view = ComputeViewMatrix(position, orientation, scale);
    }
    // The frustum planes come from both matrices, so the projection is updated first.
    UpdateProjection();
    UpdateFrustumPlanes(view, projection);
}

void krEntityCamera::OnUserInput(const krUserInputData&)
{
    krInput* input = GetInput();
    // Developer switches act only on an active camera in debug mode.
    if (!input || !active || !krAppSettings::Global().debugMode) return;
    static const int32_t freeKey = KeyCode(u"KRK_X");
    static const int32_t leftThumb = KeyCode(u"KRK_XBOX0_LEFT_THUMB");
    static const int32_t rightThumb = KeyCode(u"KRK_XBOX0_RIGHT_THUMB");
    static const int32_t developerKeys[2] = {KeyCode(u"KRK_O"), KeyCode(u"KRK_R")};
    // X, or both thumbsticks pressed together, picks the free mode; O with R is checked second, so
    // the developer mode wins when both combinations are held.
    if (input->IsDown(freeKey) || (input->IsDown(leftThumb) && input->IsDown(rightThumb)))
        mode = kFreeCameraMode;
    if (input->IsDown(developerKeys[0]) && input->IsDown(developerKeys[1])) mode = kDeveloperMode;
}

void krEntityCamera::OnFinalUpdate(const krStepData& step)
{
    // Only FollowPose sets blurRequest again, so every other mode requests no blur.
    blurRequest = 0.0f;
    // Without an owner, the variables come from NoRunningGame's settings.
    stepVariables_ = krCameraVariables::Read(owner_ ? owner_->GetSettings() : NoRunningGame().GetSettings());
    // Two passes a step smooth at twice the step rate.
    UpdatePass(step.stepTime);
    UpdatePass(step.stepTime);
}

void krEntityCamera::OnContact(const krContact& contact)
{
    // start is the ray's origin, which AimViewRay places 20 units along from the point it aims
    // from.
    const krVertex start = viewRay_.GetPosition();
    const krVertex hit = contact.position;
    const float cameraDistance = (position - start).Length();
    const float hitDistance = (hit - start).Length();
    // Only a hit nearer than the camera moves it; the negated test also returns when a distance is
    // NaN.
    if (!(cameraDistance > hitDistance)) return;
    const krVertex toward = hit - start;
    // A hit exactly at the ray's start has no direction, so -Z is taken.
    const krVertex along = hitDistance == 0.0f ? krVertex{0.0f, 0.0f, -1.0f, 0.0f}
                                               : krVertex{toward.x / hitDistance, toward.y / hitDistance,
                                                          toward.z / hitDistance, 0.0f};
    // The camera stops 35 units short of the hit, back towards the start, and rises by a third of
    // the distance the wall cut off. For example, a camera 300 away with a hit at 120 ends 35
    // short of the hit and 60 higher.
    position = {hit.x - kWallStandOff * along.x,
                hit.y - kWallStandOff * along.y + (cameraDistance - hitDistance) / 3.0f,
                hit.z - kWallStandOff * along.z, 0.0f};
}

krMessageReceiver* krEntityCamera::FindTarget() const
{
    // Id 0 means no target; any other id is looked up in the camera's scene.
    return targetId == 0 ? nullptr : krScene::GetEntity(GetOwnerScene(), targetId);
}

int32_t krEntityCamera::SetCameraMode(int32_t newMode)
{
    // In the free mode, or when asked for the current mode, the current mode is returned
    // unchanged.
    if (mode == kFreeCameraMode || mode == newMode) return mode;
    mode = newMode;
    krMessageReceiver* target = FindTarget();
    krCamOrientationData answer;
    answer.camera = this;
    answer.mode = newMode;
    // A target that does not answer the orientation query leaves newMode stored but returns 0.
    if (!target || krSendMessage<krCamOrientation>(*target, answer) == 0) return 0;
    krCamModeOverrideData wanted;
    wanted.camera = this;
    wanted.mode = newMode;
    // The target may rewrite wanted.mode. mode keeps newMode, and only the return value carries
    // the override.
    krSendMessage<krCamModeOverride>(*target, wanted);
    if (wanted.mode == kTargetControlledMode || wanted.mode == kFreeCameraMode) entityVisible = true;
    return wanted.mode;
}

void krEntityCamera::SyncFreeCamera()
{
    // In the free mode, the follow pose and lastPosition take the free pose. Otherwise the free
    // pose trails the follow pose, so free flight starts where the camera was.
    if (mode == kFreeCameraMode)
    {
        position = freePosition;
        orientation = freeOrientation;
        lastPosition = freePosition;
    }
    else
    {
        freePosition = position;
        freeOrientation = orientation;
    }
}

void krEntityCamera::UpdateListener(float dt)
{
    // Only an active camera that has a listener drives it.
    if (!active || !listener_) return;
    const krVertex previous = listener_->position;
    // The listener always uses the free pose, which outside the free mode equals the camera's pose
    // after SyncFreeCamera.
    listener_->position = freePosition;
    listener_->orientation = HalfTurnY() * freeOrientation;
    // owner_ is non-null here, because a listener exists only when the owner gave an audio device.
    // The second pass of a step sees the same count, so velocity changes at most once a step.
    const int32_t steps = owner_->GetWorldStepCount();
    if (steps == listenerStep) return;
    listenerStep = steps;
    // A step of no time has no velocity; the last one stands.
    if (!(dt > 0.0f)) return;
    const krVertex moved = freePosition - previous;
    // Velocity is the listener's movement since the last pose update divided by dt; for example, 2
    // units in 0.5 s gives 4 units/s.
    listener_->velocity = {moved.x / dt, moved.y / dt, moved.z / dt, 0.0f};
}

void SettleCamera(krEntityCamera& camera)
{
    for (int32_t i = 0; i < kSettleUpdates; ++i)
    {
        // A one-second step goes through message dispatch, so it runs OnFinalUpdate exactly like a
        // world step.
        krStepData second{1.0f, 1.0f, 1};
        camera.HandleMessage(krFinalUpdate::ClassId, &second, int32_t(sizeof(second)), 0, 0);
    }
}
