/*
 * Maps the portable priority classes to a Linux scheduling policy and nice value and applies them
 * to one thread by kernel id, ignoring the results of both system calls.
 */
#include "platform/os/ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace os
{

Scheduling SchedulingFor(ThreadPriority priority)
{
    switch (priority)
    {
    case ThreadPriority::Idle:
        return {true, 0};
    case ThreadPriority::BelowNormal:
        return {false, 5};
    case ThreadPriority::Normal:
        return {false, 0};
    case ThreadPriority::AboveNormal:
        return {false, -5};
    case ThreadPriority::TimeCritical:
        return {false, -10};
    }
    // Reached only for a value outside the enumeration, which is treated as Normal.
    return {false, 0};
}

void ApplyThreadPriority(int32_t kernelThreadId, ThreadPriority priority)
{
    const Scheduling scheduling = SchedulingFor(priority);
    sched_param param{};
    // SCHED_OTHER and SCHED_IDLE both require a static priority of 0.
    param.sched_priority = 0;
    // On Linux both calls act on the single thread named by its kernel id.
    sched_setscheduler(kernelThreadId, scheduling.idleClass ? SCHED_IDLE : SCHED_OTHER, &param);
    // Under the idle class the nice is left as it was. Negative values such as -10 for
    // TimeCritical are the ones that may be refused.
    if (!scheduling.idleClass) setpriority(PRIO_PROCESS, id_t(kernelThreadId), scheduling.nice);
}

int32_t CurrentKernelThreadId()
{
    return int32_t(gettid());
}

} // namespace os
