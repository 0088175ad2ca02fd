/*
 * Holds one process-wide dispatcher; RunAsService stores the name even when none is installed,
 * then returns false.
 */
#include "engine/app/service/krService.h"

#include "engine/core/config/krVariables.h"

namespace
{
krServiceDispatcher serviceDispatcher = nullptr;
}

krServiceDispatcher SetServiceDispatcher(krServiceDispatcher dispatcher)
{
    const krServiceDispatcher before = serviceDispatcher;
    serviceDispatcher = dispatcher;
    return before;
}

bool RunAsService(const krString& name)
{
    krVariables.Set(krString(u"ServiceName"), name);
    return serviceDispatcher != nullptr && serviceDispatcher(name);
}
