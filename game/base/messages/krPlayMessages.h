#pragma once
// The game's messages about driver targets, input, respawns, placement, HUD
// markers and actions. Delivered in-process with the connection pair (0, 0),
// except krRespawnMessage, which a car also sends to the other players of a
// Steam game (krRespawnWire.h). Entity fields are scene ids.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krEntityMessages.h"

#include <cstdint>

class krTexture;

// From a human driver to its vehicle each input step.
struct krHumanInputData
{
    krUserInputData* input = nullptr; // the step's input record
    uint8_t enabled = 0;              // the driver's enabled flag
    int32_t seat = 0;                 // 0 drives the vehicle
};

// Puts a vehicle, or its thrown-out driver figure, at a place. The w of
// position and velocity is not read.
struct krRespawnMessageData
{
    krVertex position;
    krQuaternion orientation;
    krVertex velocity;
    // 1: move a character thrown out of the vehicle instead of the vehicle.
    uint8_t character = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(krRespawnMessageData) == 52);

struct krAITargetData
{
    int32_t target = 0; // 0: no target
    int32_t attack = 0; // non-zero: fire at the target
};
static_assert(sizeof(krAITargetData) == 8);

struct krSetOrientationData
{
    krVertex position;
    krQuaternion orientation;
};
static_assert(sizeof(krSetOrientationData) == 32);

// Sent freshly initialised for each marker; all but playerIndex are answers.
// A marker is made only from a handled message with a texture.
struct krHUDMarkerData
{
    krTexture* texture = nullptr;
    krColor colour = krColor::White;
    krVertex position;
    krQuaternion orientation;
    int32_t playerIndex = 0; // the asking map's "PlayerIndex"
};

// What an action trigger's definition names its actions; only types 0 to 4
// are sent.
enum class krActionType : int32_t
{
    Spin360 = 0,     // "360 Spin"
    Delay = 1,       // "Delay"
    ForceSteer = 2,  // "ForceSteer"
    Hit = 3,         // "Hit"
    RandomSteer = 4, // "RandomSteer"
    Other = -1,      // any other name
    SpawnEffect = -2 // "SpawnEffect": the trigger spawns the effect itself
};

struct krActionMessageData
{
    krActionType type = krActionType::Spin360;
    int32_t owner = 0; // the trigger's "OwnerID", 0 for none
};
static_assert(sizeof(krActionMessageData) == 8);

KR_MESSAGE_CLASS(krAddTarget, krEntityIdData)
KR_MESSAGE_CLASS(krDelTarget, krEntityIdData)
KR_MESSAGE_CLASS(krHumanInput, krHumanInputData)
KR_MESSAGE_CLASS(krHumanRender, void)
KR_MESSAGE_CLASS(krRespawnMessage, krRespawnMessageData)
KR_MESSAGE_CLASS(krAITarget, krAITargetData)
KR_MESSAGE_CLASS(krGetOrientation, void)
KR_MESSAGE_CLASS(krSetOrientation, krSetOrientationData)
KR_MESSAGE_CLASS(krGetHUDData, krHUDMarkerData)
KR_MESSAGE_CLASS(krActionMessage, krActionMessageData)
KR_MESSAGE_CLASS(krActionHitMessage, krEntityIdData)
