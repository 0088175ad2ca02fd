/*
 * In debug builds, keeps per thread the ranks of the locks it holds in a fixed array, and aborts
 * when a new lock's rank is not strictly above all of them. Callers check before blocking, note
 * after acquiring, and note the release before unlocking.
 */
#include "platform/os/LockOrder.h"

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>

namespace os
{

namespace
{
// Deeper nesting than this is not tracked (and not expected).
constexpr int kTracked = 16;

struct HeldLocks
{
    LockRank ranks[kTracked];
    int count = 0;
};

thread_local HeldLocks tHeld;
} // namespace

void CheckLockOrder(LockRank rank)
{
    for (int i = 0; i < tHeld.count; ++i)
    {
        // Equal ranks also abort, so two locks of one rank cannot nest.
        if (tHeld.ranks[i] >= rank)
        {
            std::fprintf(stderr, "Lock order broken: taking a lock of rank %d while holding one of rank %d\n",
                         int(rank), int(tHeld.ranks[i]));
            std::abort();
        }
    }
}

void NoteLockTaken(LockRank rank)
{
    // Past kTracked held locks, further ranks go unrecorded and later checks do not see them.
    if (tHeld.count < kTracked) tHeld.ranks[tHeld.count++] = rank;
}

void NoteLockReleased(LockRank rank)
{
    for (int i = tHeld.count - 1; i >= 0; --i)
    {
        if (tHeld.ranks[i] == rank)
        {
            for (int j = i; j + 1 < tHeld.count; ++j)
                tHeld.ranks[j] = tHeld.ranks[j + 1];
            --tHeld.count;
            return;
        }
    }
}

} // namespace os
#endif
