// The car's answer to a record of the host's decision it refused.
#include "engine/core/console/krConsoleHub.h"
#include "game/car/krNewCar.h"

void krNewCar::RefuseHostRecord(const krString& message, const krSender& sender, int32_t size)
{
    if (TakesHostRecord(Game(), GetEntityId(), message.CStr(), sender))
        krConsoleHub::Printf("^1Car %d: %ls of %d bytes not taken", GetEntityId(), message.CStr(), size);
}
