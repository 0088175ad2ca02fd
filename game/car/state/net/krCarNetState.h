#pragma once
// What the car keeps of the session between machines: the controls it last
// published, when its state goes out next, the state the authority sent and
// the correction easing towards it, and the connection of its driver.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>

struct krCarNetState
{
    // The controls last sent to the session.
    krCarControls sentControls;
    float networkSendTimer = 0.0f;
    krVertex remotePosition;
    krQuaternion remoteOrientation;
    krVertex positionCorrection;
    krQuaternion orientationCorrection;
    // The connection of the player who drives the car in a direct session the
    // server hosts; (0, 0): a car of the server itself.
    int32_t ownerConnection[2] = {};
};
