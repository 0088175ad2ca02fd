#pragma once
// What the car keeps of the session between machines: the controls it last
// published, when its state goes out next, the state the authority sent and
// the correction easing towards it, and the connection of its driver.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>
#include <span>

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarNetStateFields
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

class krCarNetState : private krCarNetStateFields
{
public:
    const krCarControls& SentControls() const { return sentControls; }
    float NetworkSendTimer() const { return networkSendTimer; }
    const krVertex& RemotePosition() const { return remotePosition; }
    const krQuaternion& RemoteOrientation() const { return remoteOrientation; }
    const krVertex& PositionCorrection() const { return positionCorrection; }
    const krQuaternion& OrientationCorrection() const { return orientationCorrection; }
    std::span<const int32_t, 2> OwnerConnection() const { return ownerConnection; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
