#pragma once
// The player's camera: an engine camera that follows a target entity in one of
// its modes. After every world step it asks the target where it is and which
// settings its mode has, and moves, turns and shakes towards the answer; a view
// ray keeps it out of walls, a sound listener follows it, and a free pose serves
// the free-flying mode. Main thread only.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/audio/krAudioListener.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "game/camera/krCamera.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krCameraVariables.h"

#include <cstdint>
#include <memory>

class krAudio;
class krInput;
class krCameraOwner;
class krEntityCamera;

// The camera's ear: the audio device polls it.
class krCameraListener : public krAudioListener
{
public:
    explicit krCameraListener(krEntityCamera* camera) : camera(camera) {}

    const krVertex& GetPosition() const override { return position; }
    const krVertex& GetVelocity() const override { return velocity; }
    const krQuaternion& GetOrientation() const override { return orientation; }

    krVertex position;
    krQuaternion orientation;
    krVertex velocity;
    krEntityCamera* camera;
};

class krEntityCamera : public krCamera
{
    KR_CLASS(krEntityCamera, krCamera)
public:
    // Stays where it is and looks at the target.
    static constexpr int32_t kSpectatorMode = 9;
    // Follow with the camera's stored settings.
    static constexpr int32_t kStoredSettingsModes[2] = {10, 11};
    // The target (or someone else) places the camera.
    static constexpr int32_t kTargetControlledMode = 13;
    static constexpr int32_t kDeveloperMode = 15;
    static constexpr int32_t kFreeCameraMode = 16;

    static void DeclareMessages(krMessageDeclarer<krEntityCamera>& messages);

    explicit krEntityCamera(krCameraOwner* owner);
    ~krEntityCamera() override;
    krEntityCamera(const krEntityCamera&) = delete;
    krEntityCamera& operator=(const krEntityCamera&) = delete;

    // The view from the free pose in the free mode (turned round while "KRK_B"
    // is held), else from the camera's pose.
    void Update() override;
    // Developer keys.
    virtual void OnUserInput(const krUserInputData& input);
    // The camera's update, twice with the step's time.
    virtual void OnFinalUpdate(const krStepData& step);
    // The view ray hit something: the camera comes in front of it.
    virtual void OnContact(const krContact& contact);

    // Stores the mode and asks the target about it: the mode the target answers
    // with, 0 when there is no target to answer (the mode stays stored). The
    // current mode, and every request in the free mode, changes nothing.
    int32_t SetCameraMode(int32_t newMode);
    // The free mode shows the free pose; any other keeps the free pose on the
    // camera's.
    void SyncFreeCamera();

    krCameraOwner* GetOwner() const { return owner_; }
    krRayGeometry& GetViewRay() { return viewRay_; }
    // Null without an audio device.
    const krCameraListener* GetListener() const { return listener_.get(); }

    // What other code changes on a camera. SetMode stores a mode without
    // asking the target (SetCameraMode asks).
    void SetMode(int32_t newMode) { mode = newMode; }
    void SetTarget(int32_t entityId) { targetId = entityId; }
    // No target, and the first mode unless the camera flies free.
    void ForgetTarget()
    {
        targetId = 0;
        if (mode != kFreeCameraMode) mode = 0;
    }
    void SetActive(bool on) { active = on; }
    void SetLookBack(bool on) { lookBack = on; }
    void SetSpectatorOptions(bool reposition, bool ray)
    {
        spectatorReposition = reposition;
        spectatorRay = ray;
    }
    void SetFreePose(const krVertex& at, const krQuaternion& facing)
    {
        freePosition = at;
        freeOrientation = facing;
    }
    // Effects near the camera: rumble and motion blur that the update decays.
    void AddPositionRumble(float amount) { effectRumblePosition += amount; }
    void AddRotationRumble(float amount) { effectRumbleRotation += amount; }
    void AddMotionBlur(float amount) { motionBlur += amount; }

    int32_t listenerStep = 0;
    // Amplitudes that camera-rumble effects add to; they decay each update.
    float effectRumblePosition = 0.0f;
    float effectRumbleRotation = 0.0f;
    int32_t mode = 0;
    // In the camera's scene; 0 for none.
    int32_t targetId = 0;
    krVertex smoothedOffset;
    krVertex smoothedLookOffset;
    krVertex smoothedTarget;
    krVertex smoothedWorldOffset;
    krVertex smoothedLookPoint;
    // Turns the local offsets into world space.
    krQuaternion turn;
    krVertex positionShake;
    krQuaternion rotationShake;
    krQuaternion extraRotation;
    // Used in place of the target's answer in modes 10 and 11.
    krCamMode storedSettings;
    // A local player's camera: the viewport, the developer keys and the listener
    // follow it.
    bool active = false;
    // Whether the target is drawn in this camera's view.
    bool entityVisible = false;
    bool lookBack = false;
    krVertex freePosition;
    krQuaternion freeOrientation;
    krVertex lastPosition;
    // Set by the target's answer each update, for the renderer.
    float blurRequest = 0.0f;
    float motionBlur = 0.0f;
    float heightOffset = 0.0f;
    // How strongly the renderer lays its screen overlay over this camera's
    // picture; above 0.1 it shows.
    float overlayStrength = 0.0f;
    // Spectator options of the human driver.
    bool spectatorReposition = true;
    bool spectatorRay = true;

private:
    krCameraVariables stepVariables_;
    // One pass of the update.
    void UpdatePass(float dt);
    void UpdateViewport();
    void FollowSpectator(const krCamOrientationData& answer, const krCamModeOverrideData& wanted);
    // The ordinary modes, with the settings the target answered (or the stored ones).
    void FollowPose(const krCamOrientationData& answer, const krCamMode& answered, float dt);
    // The view ray from 20 past from towards to, 5 beyond it; collided now when asked.
    void AimViewRay(const krVertex& from, const krVertex& to, bool collide);
    void UpdateListener(float dt);
    krMessageReceiver* FindTarget() const;
    // Null without an owner or an input device.
    krInput* GetInput() const;
    // (0, 1, 0, cos(pi/2)): looking backwards.
    static krQuaternion HalfTurnY();

    std::unique_ptr<krCameraListener> listener_;
    // The device the listener is registered with.
    krAudio* audio_ = nullptr;
    krCameraOwner* owner_;
    krRayGeometry viewRay_;
};

// 100 updates of a second each, so that the smoothed values settle.
void SettleCamera(krEntityCamera& camera);
