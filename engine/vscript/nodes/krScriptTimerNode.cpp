// The retriggerable one-shot timer: Start queues its expiry Time ticks ahead
// (Time read once a Start), Reset withdraws it, the expiry fires PrePinOut then
// PinOut. GetPercentage is the elapsed share of the span, not clamped.
#include "engine/vscript/framework/krScriptPendingEvent.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"

#include <cstddef>

namespace
{

// Timer state: the tick span of the last Start, the single pending expiry, the Time input link and
// the two pins fired on expiry.
struct krScriptTimerState
{
    krScriptTimerState() { time.SetDefault(krScriptValueType::Dword); }
    // Cancels the pending expiry, if any, just as Reset does.
    void Shutdown(krScheduler& scheduler) { expiry.Cancel(scheduler); }

    uint32_t startTick = 0;
    uint32_t dueTick = 0;
    krScriptPendingEvent expiry;
    krScriptDataLink time;
    krScheduledEvent prePinOut = UnconnectedCallPin();
    krScheduledEvent pinOut = UnconnectedCallPin();
};

void TimerExpire(void* node, krScheduler& scheduler)
{
    const krScriptRun run(scheduler, krScriptRun::Entry::Scheduler);
    auto* timer = static_cast<krScriptTimerState*>(node);
    // The expiry is marked as run before the pins fire, and those pins may call Start again.
    timer->expiry.Ran();
    FireCallPin(timer->prePinOut, scheduler);
    // PrePinOut fires before PinOut, and only PinOut goes through the last-call variant.
    FireLastCallPin(timer->pinOut, scheduler);
}

void TimerStart(void* node, krScheduler& scheduler)
{
    auto* timer = static_cast<krScriptTimerState*>(node);
    // Cancelling first makes Start retriggerable: a second Start moves the one expiry instead of
    // adding another.
    timer->expiry.Cancel(scheduler);
    const uint32_t now = scheduler.CurrentTick();
    timer->startTick = now;
    // A negative Time becomes a huge unsigned delay, so -1 gives 4294967295 ticks.
    const uint32_t ticks = uint32_t(timer->time.Read<int32_t>(scheduler));
    // dueTick may wrap; only its difference from startTick is used.
    timer->dueTick = now + ticks;
    timer->expiry.Queue(scheduler, timer, &TimerExpire, ticks);
}

void TimerReset(void* node, krScheduler& scheduler)
{
    static_cast<krScriptTimerState*>(node)->expiry.Cancel(scheduler);
}

void TimerPercentage(void* node, krScheduler& scheduler, void* value)
{
    const auto* timer = static_cast<krScriptTimerState*>(node);
    // The span is signed, so a zero or negative Time, or no Start yet, gives share 0. With start
    // 100 and due 200, tick 150 gives 0.5 and tick 250 gives 1.5.
    const int32_t span = int32_t(timer->dueTick - timer->startTick);
    float share = 0.0f;
    if (span > 0) share = float(scheduler.CurrentTick() - timer->startTick) / float(span);
    *static_cast<float*>(value) = share;
}

} // namespace

const krScriptNodeType& ScriptTimerType()
{
    static const krScriptCallPinIn callIns[] = {{"Start", &TimerStart}, {"Reset", &TimerReset}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PrePinOut", offsetof(krScriptTimerState, prePinOut)),
        ScriptCallOut("PinOut", offsetof(krScriptTimerState, pinOut))};
    static const krScriptDataPinIn dataIns[] = {
        ScriptDataIn("Time", offsetof(krScriptTimerState, time), krScriptValueType::Dword)};
    static const krScriptDataPinOut dataOuts[] = {
        {"GetPercentage", &TimerPercentage, krScriptValueType::Float}};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptTimerState>("krScriptTimer", callIns, callOuts, dataIns, dataOuts, {});
    return type;
}
