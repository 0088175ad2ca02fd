/*
 * Narrows a receiver to a contact car or a thrown driver; a null receiver or any other class id
 * gives null.
 */
#include "engine/core/base/krMessageReceiver.h"
#include "game/base/krContactCar.h"
#include "game/base/krThrownDriver.h"

krContactCar* AsContactCar(krMessageReceiver* receiver)
{
    // dynamic_cast still gives null if the object with this id is not a krContactCar.
    if (!receiver || receiver->GetClassId() != krContactCar::kCarClassId) return nullptr;
    return dynamic_cast<krContactCar*>(receiver);
}

krThrownDriver* AsThrownDriver(krMessageReceiver* receiver)
{
    if (!receiver || receiver->GetClassId() != krThrownDriver::kDriverClassId) return nullptr;
    return dynamic_cast<krThrownDriver*>(receiver);
}
