// What the world objects the car touches ask of it: its script events, the
// lock of its driver's input when it splashes into water, and respawns
// caused by action objects.
#include "game/car/krNewCar.h"

void krNewCar::RaiseCarEvent(const char* name, std::initializer_list<double> numbers)
{
    CallScriptEventWith(name, numbers);
}

bool krNewCar::LockDriverInput()
{
    if (inputs.inputLocked) return false;
    inputs.inputLocked = 1;
    return true;
}

bool krNewCar::AllowsActionObjectRespawn() const
{
    return condition.allowRespawnActionObject != 0;
}

void krNewCar::RequestActionRespawn()
{
    RequestRespawn();
}

bool krNewCar::IsAiHandled() const
{
    return inputs.aiHandling != 0;
}
