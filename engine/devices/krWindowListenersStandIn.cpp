#include "engine/devices/krWindowListenersStandIn.h"
#include "engine/devices/krWindowListeners.h"

namespace
{
int s_created = 0;
}

void CreateDefaultWindowListeners()
{
    ++s_created;
}

int DefaultWindowListenersCreated()
{
    return s_created;
}
