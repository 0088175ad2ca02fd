/*
 * Keeps the static state of the current run. The constructor opens a run and chooses whether a new
 * budget starts. Call brackets each call with Descend and Ascend and then drains the last calls
 * its callee left, one step each. CheckBounds is reached only when a stride runs out or the level
 * bound is passed; it adds the stride to the steps and stops the run for good once either bound is
 * crossed. EventDelay counts the events queued for the current tick of each scheduler.
 */
#include "engine/vscript/framework/krScriptRun.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScheduler.h"

// The caller's open-call count is saved and zeroed, so last calls made in this run never wait for
// a Call of an enclosing run; the destructor restores it. Only the outermost run (depth 0) may
// start a budget.
krScriptRun::krScriptRun(krScheduler& scheduler, Entry entry) : outerOpenCalls_(openCalls_)
{
    KR_ASSERT_MAIN_THREAD();
    openCalls_ = 0;
    if (depth_++ != 0) return;
    // A scheduler entry keeps the budget of an earlier scheduler entry of the same scheduler and
    // tick. A host entry, or any entry into another tick, starts afresh and bumps budget_.
    const bool newTick = budgetScheduler_ != &scheduler || budgetTick_ != scheduler.CurrentTick();
    if (entry == Entry::Host || newTick)
    {
        steps_ = 0;
        ++budget_;
        stride_ = kStride;
        stopped_ = false;
    }
    if (entry == Entry::Scheduler)
    {
        budgetScheduler_ = &scheduler;
        budgetTick_ = scheduler.CurrentTick();
    }
}

void krScriptRun::Call(void* object, Method method, krScheduler& scheduler)
{
    KR_ASSERT(!lastCall_);
    // Ascend follows even when Descend fails, because Descend has already raised the level.
    if (Descend())
    {
        ++openCalls_;
        method(object, scheduler);
        // Each last call is a step, at this call's level.
        while (Method next = lastCall_)
        {
            lastCall_ = nullptr;
            // A failed bound check breaks out of the loop; lastCall_ is already cleared, so the
            // rest of the chain is dropped.
            if (--stride_ <= 0 && !CheckBounds()) break;
            next(lastObject_, scheduler);
        }
        --openCalls_;
    }
    Ascend();
}

// The steps are added kStride at a time: after 512 calls the stride has run out 8 times and steps_
// has grown by 8 × 64.
bool krScriptRun::CheckBounds()
{
    const bool tooDeep = level_ > krScriptLimits::kMaxLevels;
    // Outside every run (a node called directly) only the levels are bounded:
    // there is no entry to stop until.
    if (depth_ == 0)
    {
        stride_ = kStride;
        return !tooDeep;
    }
    // Once stopped, a run stays stopped until the constructor starts a new budget, and it prints
    // its console line only once.
    if (!stopped_)
    {
        if (stride_ <= 0)
        {
            steps_ += uint32_t(kStride);
            stride_ = kStride;
        }
        stopped_ = tooDeep || steps_ > krScriptLimits::kMaxSteps;
        if (stopped_)
            krConsoleHub::Printf(
                "^1A visual script calls too deep or too long; its calls stop until it is entered again");
    }
    // A stride of 0 sends every further Descend straight back here, where it fails.
    if (stopped_) stride_ = 0;
    return !stopped_;
}

uint32_t krScriptRun::EventDelay(krScheduler& scheduler, uint32_t delay)
{
    // Times already past run at the next processed tick, as now does.
    if (delay != 0 && delay <= uint32_t(INT32_MAX)) return delay;
    // The count starts again for each new scheduler or tick. With kMaxEventsPerTick = 2048, the
    // 2049th zero-delay event of a tick gets 1 and waits for the next tick.
    if (eventScheduler_ != &scheduler || eventTick_ != scheduler.CurrentTick())
    {
        eventScheduler_ = &scheduler;
        eventTick_ = scheduler.CurrentTick();
        eventsThisTick_ = 0;
    }
    return ++eventsThisTick_ <= krScriptLimits::kMaxEventsPerTick ? 0 : 1;
}
