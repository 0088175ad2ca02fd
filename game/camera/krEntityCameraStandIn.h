#pragma once
// Stand-in for the game's camera entity until cameras are built: an engine
// camera with the mode, the target, the player-camera flag and the free pose
// the developer camera flies. Delete when krEntityCamera lands.
#include "game/camera/krCamera.h"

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

class krEntityCamera : public krCamera
{
    KR_CLASS(krEntityCamera, krCamera)
public:
    static constexpr int32_t kFreeCameraMode = 16;

    explicit krEntityCamera(krGameLayer* layer) : layer_(layer) {}

    krGameLayer* GetLayer() const { return layer_; }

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
    // The developer camera's pose.
    krVertex freePosition;
    krQuaternion freeOrientation;
    int32_t viewUpdates = 0;

private:
    krGameLayer* layer_;
};
