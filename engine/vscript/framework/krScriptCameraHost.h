#pragma once
// What the visual script's camera node reaches of the game its scheduler belongs
// to: the cameras of the local players and the slot that says whose scripted
// camera is in charge (the player cameras leave their pose to it). The game
// implements it and hands it to the scheduler's stage.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krScriptCameraHost
{
public:
    virtual int32_t GetPlayerCameraCount() const = 0;
    // The field of view in radians; the camera clamps it.
    virtual void PlacePlayerCamera(int32_t slot, const krVertex& position, const krQuaternion& orientation,
                                   float fieldOfView) = 0;
    virtual const void* GetScriptedCamera() const = 0;
    virtual void SetScriptedCamera(const void* owner) = 0;

protected:
    ~krScriptCameraHost() = default;
};
