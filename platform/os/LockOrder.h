#pragma once
// The program's one lock order. A thread that holds a lock may take only locks of
// a higher rank; debug builds stop at once with a message when a thread breaks
// the order, instead of deadlocking on a spin lock some time later.
#include <cstdint>

namespace os
{

enum class LockRank : uint8_t
{
    // Locks that others nest inside, outermost first.
    // The window pump holds its lock while listeners and dropped-file scripts run.
    Window = 0,
    GeometryTransform = 1,
    TriangleMesh = 2,
    WorldContacts = 3,
    SpaceDirtyList = 4,
    AudioDevice = 10,
    // Held while the console hub delivers a line to its sinks.
    ConsoleHub = 20,
    // The hub's sink list, changed while the delivery is held.
    ConsoleSinkList = 21,
    // Every other lock: nothing else is taken while one of these is held.
    Leaf = 200,
    // Message-map registration runs in constructors, which may run under any lock.
    Registration = 250,
};

#ifdef NDEBUG
inline void CheckLockOrder(LockRank) {}
inline void NoteLockTaken(LockRank) {}
inline void NoteLockReleased(LockRank) {}
#else
// Stops the program when rank is not above every rank the calling thread holds.
void CheckLockOrder(LockRank rank);
void NoteLockTaken(LockRank rank);
void NoteLockReleased(LockRank rank);
#endif

} // namespace os
