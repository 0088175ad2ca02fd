#include "engine/core/base/krMessageReceiver.h"
#include "game/base/views/krContactCar.h"
#include "game/base/views/krThrownDriver.h"

krContactCar* AsContactCar(krMessageReceiver* receiver)
{
    if (!receiver || receiver->GetClassId() != krContactCar::kCarClassId) return nullptr;
    return dynamic_cast<krContactCar*>(receiver);
}

krThrownDriver* AsThrownDriver(krMessageReceiver* receiver)
{
    if (!receiver || receiver->GetClassId() != krThrownDriver::kDriverClassId) return nullptr;
    return dynamic_cast<krThrownDriver*>(receiver);
}
