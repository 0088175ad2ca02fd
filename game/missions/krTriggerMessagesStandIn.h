#pragma once
// Stand-in for the mission triggers' messages that the game layer sends, until
// the mission triggers are built: their records only. Delete when the mission
// triggers land.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstddef>
#include <cstdint>

class krEntityCamera;

// A trigger leaves the running level; the byte carries nothing.
KR_MESSAGE_CLASS(krTriggerDestroy, uint8_t)

// The receiver may overwrite the pose with its own.
struct krTriggerOrientationData
{
    krVertex position;
    krQuaternion orientation;
    uint8_t flag = 0;
};
static_assert(offsetof(krTriggerOrientationData, flag) == 32);

// The receiver takes the pose.
struct krTriggerSendOrientationData
{
    krVertex position;
    krQuaternion orientation;
    float fov = 0.0f; // radians
    uint8_t flag = 0;
};
static_assert(offsetof(krTriggerSendOrientationData, flag) == 36);

// One editor render pass over a mission object.
struct krTriggerRenderData
{
    krEntityCamera* camera = nullptr;
    int32_t pass = 0;
    int32_t passBit = 0; // 1 << pass
    int32_t style = 0;   // shader style id
};

KR_MESSAGE_CLASS(krTriggerOrientation, krTriggerOrientationData)
KR_MESSAGE_CLASS(krTriggerSendOrientation, krTriggerSendOrientationData)
KR_MESSAGE_CLASS(krTriggerRender, krTriggerRenderData)
