#include "engine/vscript/framework/krScriptRun.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScheduler.h"

krScriptRun::krScriptRun(krScheduler& scheduler, Entry entry)
{
    KR_ASSERT_MAIN_THREAD();
    if (depth_++ != 0) return;
    const bool newTick = budgetScheduler_ != &scheduler || budgetTick_ != scheduler.CurrentTick();
    if (entry == Entry::Host || newTick)
    {
        steps_ = 0;
        stride_ = kStride;
        stopped_ = false;
    }
    if (entry == Entry::Scheduler)
    {
        budgetScheduler_ = &scheduler;
        budgetTick_ = scheduler.CurrentTick();
    }
    const uintptr_t base = uintptr_t(__builtin_frame_address(0));
    stackFloor_ = base > krScriptLimits::kStackBytes ? base - krScriptLimits::kStackBytes : 0;
}

bool krScriptRun::NextStride()
{
    // Outside every run (a node called directly) there is nothing to bound.
    if (depth_ == 0)
    {
        stride_ = kStride;
        return true;
    }
    if (!stopped_)
    {
        steps_ += uint32_t(kStride);
        stopped_ = steps_ > krScriptLimits::kMaxSteps || uintptr_t(__builtin_frame_address(0)) < stackFloor_;
        if (stopped_)
            krConsoleHub::Printf(
                "^1A visual script calls too deep or too long; its calls stop until it is entered again");
    }
    stride_ = stopped_ ? 0 : kStride;
    return !stopped_;
}

uint32_t krScriptRun::EventDelay(krScheduler& scheduler, uint32_t delay)
{
    // Times already past run at the next processed tick, as now does.
    if (delay != 0 && delay <= uint32_t(INT32_MAX)) return delay;
    if (eventScheduler_ != &scheduler || eventTick_ != scheduler.CurrentTick())
    {
        eventScheduler_ = &scheduler;
        eventTick_ = scheduler.CurrentTick();
        eventsThisTick_ = 0;
    }
    return ++eventsThisTick_ <= krScriptLimits::kMaxEventsPerTick ? 0 : 1;
}
