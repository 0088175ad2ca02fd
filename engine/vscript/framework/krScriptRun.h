#pragma once
// Bounds on what visual scripts may do at once, since their graphs come from
// data: calls and reads may loop or fan out without end, and events may queue
// more events for the tick being processed. A run starts where the host or the
// scheduler enters a script; inside it every call and read is a step, one
// level deeper than its caller, except a call made as the caller's last act,
// which runs in the caller's place once it has returned: chains of such calls,
// the common relay, take neither levels nor stack. Past either bound, steps or
// levels, the run's further calls and reads do nothing (one console line)
// until the host enters again or the next tick begins. Levels are counted, not
// stack bytes, so that a script ends the same way in every build. Main thread
// only.
#include "engine/core/base/krAssert.h"

#include <cstddef>
#include <cstdint>

class krScheduler;

namespace krScriptLimits
{
// Calls and reads of one host entry, or of all the events of one tick.
inline constexpr uint32_t kMaxSteps = 1u << 15;
// Calls and reads inside one another. The main thread's stack (8 MiB) holds
// them in the sanitizer build, whose frames are the largest (about 1.3 KiB a
// level for the vector reads), with room to spare.
inline constexpr int32_t kMaxLevels = 4096;
// Events queued for the tick being processed; more wait for the next.
inline constexpr uint32_t kMaxEventsPerTick = 1u << 11;
// Loads of one sub-script loader in one run; a Call beyond keeps what it has.
inline constexpr uint32_t kMaxLoadsPerRun = 8;
// Live particles of one particle node; a Call beyond spawns none.
inline constexpr size_t kMaxParticles = size_t(1) << 14;
} // namespace krScriptLimits

class krScriptRun
{
public:
    // A host's entry starts a budget of its own; the scheduler's events share
    // their tick's.
    enum class Entry
    {
        Host,
        Scheduler,
    };
    krScriptRun(krScheduler& scheduler, Entry entry);
    ~krScriptRun()
    {
        --depth_;
        openCalls_ = outerOpenCalls_;
    }
    krScriptRun(const krScriptRun&) = delete;
    krScriptRun& operator=(const krScriptRun&) = delete;

    using Method = void (*)(void* object, krScheduler& scheduler);
    // A call one level deeper, run whole before this returns.
    [[gnu::noinline]] static void Call(void* object, Method method, krScheduler& scheduler);
    // A call as the caller's last act: nothing of the caller may run after it.
    // Inside a Call it waits until the caller has returned.
    static void CallLast(void* object, Method method, krScheduler& scheduler)
    {
        if (openCalls_ == 0) return Call(object, method, scheduler);
        KR_ASSERT(!lastCall_);
        lastObject_ = object;
        lastCall_ = method;
    }

    // Counts one call or read that goes one level deeper until its Ascend;
    // false once the run is past a bound (Ascend all the same). The steps are
    // added up once a stride.
    static bool Descend()
    {
        return (++level_ <= krScriptLimits::kMaxLevels && --stride_ > 0) || CheckBounds();
    }
    static void Ascend() { --level_; }

    // Changes whenever a run begins a budget of its own: what is counted per
    // run starts again when it differs from the number noted with the count.
    static uint32_t Budget() { return budget_; }

    // The delay to queue an event with: one for the current tick (0, or a time
    // already past) waits for the next tick once this tick has had its share.
    static uint32_t EventDelay(krScheduler& scheduler, uint32_t delay);

private:
    static constexpr int32_t kStride = 64;

    [[gnu::noinline]] static bool CheckBounds();

    static inline int32_t stride_ = kStride;
    static inline uint32_t steps_ = 0;
    static inline uint32_t budget_ = 0;
    static inline int32_t level_ = 0;
    // Calls under way whose callee's last call waits in lastCall_; a run's
    // entry starts with none, so that its last calls never wait for its host.
    static inline int32_t openCalls_ = 0;
    static inline void* lastObject_ = nullptr;
    static inline Method lastCall_ = nullptr;
    static inline int32_t depth_ = 0;
    static inline bool stopped_ = false;
    static inline const krScheduler* budgetScheduler_ = nullptr;
    static inline uint32_t budgetTick_ = 0;
    static inline const krScheduler* eventScheduler_ = nullptr;
    static inline uint32_t eventTick_ = 0;
    static inline uint32_t eventsThisTick_ = 0;

    int32_t outerOpenCalls_;
};

// One read inside a run, or the queueing of a call, for as long as it lasts.
class krScriptLevel
{
public:
    krScriptLevel() : entered_(krScriptRun::Descend()) {}
    ~krScriptLevel() { krScriptRun::Ascend(); }
    krScriptLevel(const krScriptLevel&) = delete;
    krScriptLevel& operator=(const krScriptLevel&) = delete;

    // False when the run is past a bound: the read is not made.
    explicit operator bool() const { return entered_; }

private:
    bool entered_;
};
