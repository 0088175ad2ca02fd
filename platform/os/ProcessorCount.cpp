#include "platform/os/ProcessorCount.h"

#include <sched.h>
#include <thread>

namespace os
{

int32_t ProcessorCount()
{
    // A container or taskset may allow fewer processors than the machine has.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return count;
    }
    const unsigned online = std::thread::hardware_concurrency();
    return online > 0 ? int32_t(online) : 1;
}

} // namespace os
