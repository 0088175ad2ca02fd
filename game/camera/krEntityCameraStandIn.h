#pragma once
// Stand-in for the game's camera entity until cameras are built: the mode, the
// target, the player-camera flag, the view pose and matrices, the field of view
// and the free pose the developer camera flies. Delete when krEntityCamera lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <algorithm>
#include <cstdint>

class krGameLayer;

// {position, orientation, four further floats}: the receiver writes its pose.
struct krOrientationData
{
    krVertex position;
    krQuaternion orientation;
    float extra[4] = {};
};
static_assert(sizeof(krOrientationData) == 48);
KR_MESSAGE_CLASS(krOrientation, krOrientationData)

class krEntityCamera : public krMessageReceiver
{
    KR_CLASS(krEntityCamera, krMessageReceiver)
public:
    static constexpr int32_t kFreeCameraMode = 16;
    // The field of view stays within 1 to 150 degrees.
    static constexpr float kMinFov = 0.017453292f;
    static constexpr float kMaxFov = 2.6179938f;

    explicit krEntityCamera(krGameLayer* layer) : layer_(layer) {}

    krGameLayer* GetLayer() const { return layer_; }

    void SetFov(float radians) { fov = std::clamp(radians, kMinFov, kMaxFov); }
    // Once per frame per slot.
    void UpdateView() { ++viewUpdates; }
    // The camera shows the free pose.
    void SyncFreePose()
    {
        position = freePosition;
        orientation = freeOrientation;
    }

    int32_t cameraMode = 0;
    // 0: no target.
    int32_t targetId = 0;
    // Drives a local player's view.
    bool playerCamera = false;
    // Radians.
    float fov = 1.3089969f;
    // The view pose and the matrices drawn with: rotation in columns 0 to 2 of
    // the view, translation in column 3.
    krVertex position;
    krQuaternion orientation;
    krMatrix34 view;
    krMatrix44 projection;
    // The developer camera's pose.
    krVertex freePosition;
    krQuaternion freeOrientation;
    int32_t viewUpdates = 0;

private:
    krGameLayer* layer_;
};
