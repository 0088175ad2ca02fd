#pragma once
// Bounds on what visual scripts may do at once, since their graphs come from
// data: calls and reads may loop or fan out without end, and events may queue
// more events for the tick being processed. A run starts where the host or the
// scheduler enters a script; inside it every call and read is a step, and none
// may go deeper into the stack than a budget. Past either bound the run's
// further calls and reads do nothing (one console line) until the host enters
// again or the next tick begins. Main thread only.
#include <cstddef>
#include <cstdint>

class krScheduler;

namespace krScriptLimits
{
// Calls and reads of one host entry, or of all the events of one tick.
inline constexpr uint32_t kMaxSteps = 1u << 15;
inline constexpr uintptr_t kStackBytes = uintptr_t(1) << 20;
// Events queued for the tick being processed; more wait for the next.
inline constexpr uint32_t kMaxEventsPerTick = 1u << 11;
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
    ~krScriptRun() { --depth_; }
    krScriptRun(const krScriptRun&) = delete;
    krScriptRun& operator=(const krScriptRun&) = delete;

    // Counts one call or read; false once the run is past a bound. The bounds
    // are checked once a stride of steps, which the stack budget allows for.
    static bool MayGoOn() { return TakeStep() || NextStride(); }
    // The common case of MayGoOn alone: false at the end of a stride, where
    // the caller goes on through MayGoOn.
    static bool TakeStep() { return --stride_ > 0; }

    // The delay to queue an event with: one for the current tick (0, or a time
    // already past) waits for the next tick once this tick has had its share.
    static uint32_t EventDelay(krScheduler& scheduler, uint32_t delay);

private:
    static constexpr int32_t kStride = 64;

    [[gnu::noinline]] static bool NextStride();

    static inline int32_t stride_ = kStride;
    static inline uint32_t steps_ = 0;
    static inline uintptr_t stackFloor_ = 0;
    static inline int32_t depth_ = 0;
    static inline bool stopped_ = false;
    static inline const krScheduler* budgetScheduler_ = nullptr;
    static inline uint32_t budgetTick_ = 0;
    static inline const krScheduler* eventScheduler_ = nullptr;
    static inline uint32_t eventTick_ = 0;
    static inline uint32_t eventsThisTick_ = 0;
};
