#pragma once
// Stand-in for the game's camera entity until cameras are built: the mode, the
// target and the player-camera flag that the level start hands over. Delete
// when krEntityCamera lands.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krGameLayer;

class krEntityCamera : public krMessageReceiver
{
    KR_CLASS(krEntityCamera, krMessageReceiver)
public:
    static constexpr int32_t kFreeCameraMode = 16;

    explicit krEntityCamera(krGameLayer* layer) : layer_(layer) {}

    krGameLayer* GetLayer() const { return layer_; }

    int32_t cameraMode = 0;
    // 0: no target.
    int32_t targetId = 0;
    // Drives a local player's view.
    bool playerCamera = false;

private:
    krGameLayer* layer_;
};
