#pragma once
// The messages of the mission nodes and the records they carry. Senders
// value-initialise every record; queries are answered in the record, which
// belongs to the sender. Of these only krTriggerMessage may arrive from another
// machine (its four bytes, host to client); every other record stays local.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/base/messages/krTriggerTargetQuery.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class krEntityCamera;

// The pose a node stands at; a receiver that answers overwrites position and
// orientation. The selector asks a camera node for its second key when non-zero.
struct krTriggerOrientationData
{
    krVertex position;
    krQuaternion orientation;
    uint8_t selector = 0;
};
static_assert(offsetof(krTriggerOrientationData, selector) == 32);

// The editor's free camera hands its pose to the selected nodes.
struct krTriggerSendOrientationData
{
    krVertex position;
    krQuaternion orientation;
    float fov = 0.0f; // radians
    uint8_t keyState = 0;
};
static_assert(offsetof(krTriggerSendOrientationData, keyState) == 36);

// One editor render pass over a mission document's nodes.
struct krTriggerRenderData
{
    krEntityCamera* camera = nullptr;
    int32_t pass = 0;
    int32_t passBit = 0; // 1 << pass
    int32_t style = 0;   // shader style id of "RenderWorld"
};

// A text a node shows on the HUD; the receiver fills text in its format.
struct krTriggerTextData
{
    krString text;
    int32_t format = 0;
};

// A node moves by the translation and turns by the rotation.
struct krOrientationMessageData
{
    krVertex translation;
    krQuaternion rotation;
};

// The node fires: the entity id of its instigator.
KR_MESSAGE_CLASS(krTriggerMessage, int32_t)
KR_MESSAGE_CLASS(krTriggerAlternateMessage, int32_t)
// The byte of these carries nothing.
KR_MESSAGE_CLASS(krTriggerReset, uint8_t)
KR_MESSAGE_CLASS(krTriggerPreCache, uint8_t)
KR_MESSAGE_CLASS(krTriggerEnable, uint8_t)
KR_MESSAGE_CLASS(krTriggerDisable, uint8_t)
// The receiver writes its enabled flag into the byte.
KR_MESSAGE_CLASS(krTriggerEnabled, uint8_t)
// Answered by delay nodes only, which then receive firings last.
KR_MESSAGE_CLASS(krTriggerDelay, uint8_t)
KR_MESSAGE_CLASS(krTriggerOrientation, krTriggerOrientationData)
KR_MESSAGE_CLASS(krOrientationMessage, krOrientationMessageData)
KR_MESSAGE_CLASS(krTriggerRender, krTriggerRenderData)
KR_MESSAGE_CLASS(krTriggerSendOrientation, krTriggerSendOrientationData)
// The node leaves the running level.
KR_MESSAGE_CLASS(krTriggerDestroy, uint8_t)
KR_MESSAGE_CLASS(krTriggerText, krTriggerTextData)
