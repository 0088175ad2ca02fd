#pragma once
// An entity camera as its tests drive it: an owner with an engine whose devices
// the test chooses, a scene holding the camera and a target that answers the
// camera's questions as the test sets them and counts what it was asked.
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCameraOwner.h"
#include "game/camera/krEntityCamera.h"

#include <functional>
#include <vector>

class CameraTestOwner : public krCameraOwner
{
public:
    krEngine& GetEngine() const override { return engine; }
    krPropertyTable& GetSettings() const override { return krVariables; }
    krPhysicsWorld* GetCameraPhysicsWorld() const override { return world; }
    int32_t GetWorldStepCount() const override { return steps; }
    bool HasActiveScriptCamera() const override { return scriptCamera; }
    bool IsCameraEditOn() const override { return cameraEdit; }

    mutable krEngine engine;
    krPhysicsWorld* world = nullptr;
    int32_t steps = 0;
    bool scriptCamera = false;
    bool cameraEdit = false;
};

class CameraTestScene : public krScene
{
public:
    CameraTestScene() : krScene(1) {}
    uint32_t NextId() override { return ++next_; }

private:
    uint32_t next_ = 0;
};

// Answers every camera question: the pose and settings the test gives, an
// override left alone unless the test changes it.
class CameraTestTarget : public krMessageReceiver
{
    KR_CLASS(CameraTestTarget, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CameraTestTarget>& messages)
    {
        messages.Handle<krCamOrientation, &CameraTestTarget::OnCamOrientation>();
        messages.Handle<krCamModeOverride, &CameraTestTarget::OnCamModeOverride>();
        messages.Handle<krCamMode, &CameraTestTarget::OnCamMode>();
    }

    void OnCamOrientation(krCamOrientationData& question)
    {
        asked.push_back(question.mode);
        const krEntityCamera* camera = question.camera;
        question = pose;
        question.camera = const_cast<krEntityCamera*>(camera);
    }
    void OnCamModeOverride(krCamModeOverrideData& question)
    {
        overrides.push_back(question);
        if (overrideMode >= 0) question.mode = overrideMode;
        if (jumpAlways) question.jumpAlways = 1;
    }
    void OnCamMode(krCamMode& question)
    {
        settingsAsked.push_back(question.mode);
        question = settings;
    }

    krCamOrientationData pose;
    krCamMode settings;
    // -1: the mode stays as asked.
    int32_t overrideMode = -1;
    bool jumpAlways = false;
    std::vector<int32_t> asked;
    std::vector<krCamModeOverrideData> overrides;
    std::vector<int32_t> settingsAsked;
};

// A camera following a target in a scene; the camera is active.
struct CameraRig
{
    CameraRig()
    {
        auto cameraOwned = std::make_unique<krEntityCamera>(&owner);
        camera = cameraOwned.get();
        camera->active = true;
        scene.AddEntity(std::move(cameraOwned));
        auto targetOwned = std::make_unique<CameraTestTarget>();
        target = targetOwned.get();
        camera->targetId = scene.AddEntity(std::move(targetOwned));
    }

    void Step(float dt = 1.0f / 60.0f)
    {
        krStepData step{dt, 1.0f / dt, 1};
        camera->HandleMessage(krFinalUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
    }

    CameraTestOwner owner;
    CameraTestScene scene;
    krEntityCamera* camera = nullptr;
    CameraTestTarget* target = nullptr;
};
