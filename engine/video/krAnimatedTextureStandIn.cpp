#include "engine/video/krAnimatedTextureStandIn.h"
#include "engine/video/krAnimatedTexture.h"

namespace
{
float s_tickedTime = 0.0f;
}

void TickAnimatedTextures(float dt)
{
    s_tickedTime += dt;
}

float AnimatedTextureStandInTime()
{
    return s_tickedTime;
}

void ResetAnimatedTextureStandIn()
{
    s_tickedTime = 0.0f;
}
