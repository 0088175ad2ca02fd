/*
 * Looks up the car and thrown-driver interfaces on a message receiver by dynamic cast, giving null
 * when it implements neither.
 */
#include "engine/core/base/krMessageReceiver.h"
#include "game/base/views/krContactCar.h"
#include "game/base/views/krThrownDriver.h"

krContactCar* AsContactCar(krMessageReceiver* receiver)
{
    return dynamic_cast<krContactCar*>(receiver);
}

krThrownDriver* AsThrownDriver(krMessageReceiver* receiver)
{
    return dynamic_cast<krThrownDriver*>(receiver);
}
