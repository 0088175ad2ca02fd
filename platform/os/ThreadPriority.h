#pragma once
// Thread priority classes and how they map onto Linux scheduling.
#include <cstdint>

namespace os
{

enum class ThreadPriority
{
    Idle,
    BelowNormal,
    Normal,
    AboveNormal,
    TimeCritical,
};

struct Scheduling
{
    bool idleClass; // SCHED_IDLE instead of SCHED_OTHER
    int nice;       // ignored for the idle class
};

// Real-time classes are never used: a busy thread under SCHED_FIFO can starve
// the whole machine, so "time critical" is only the highest nice we ask for.
Scheduling SchedulingFor(ThreadPriority priority);

// Best effort: raising priority needs privileges that a game rarely has, and
// a refused change leaves the thread as it was.
void ApplyThreadPriority(int32_t kernelThreadId, ThreadPriority priority);

// Kernel id of the calling thread.
int32_t CurrentKernelThreadId();

} // namespace os
