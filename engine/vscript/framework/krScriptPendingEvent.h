#pragma once
// One event a node keeps queued in the scheduler, with an explicit pending flag:
// a node withdraws only an event it knows to be waiting, never one that has run
// and whose place another event now holds.
#include "engine/core/scene/krScheduler.h"
#include "engine/vscript/framework/krScriptRun.h"

#include <cstdint>

struct krScriptPendingEvent
{
    krScheduledEventHandle handle;
    bool pending = false;

    // A delay that is negative as a signed number runs at the next processed
    // tick, as 0 does (unless the tick has had its share of events).
    void Queue(krScheduler& scheduler, void* object, krScheduledEventHandler handler, uint32_t delay)
    {
        handle = scheduler.ScheduleIn(object, handler, krScriptRun::EventDelay(scheduler, delay));
        pending = true;
    }
    void Cancel(krScheduler& scheduler)
    {
        if (pending) scheduler.Cancel(handle);
        pending = false;
    }
    // Called by the handler when it runs.
    void Ran() { pending = false; }
};
