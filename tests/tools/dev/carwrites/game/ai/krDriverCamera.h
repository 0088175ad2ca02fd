#pragma once
#include "game/camera/krEntityCamera.h"

class krDriverCamera
{
    // A member: the driver's functions write through it in another file.
    krEntityCamera* camera = nullptr;
};
