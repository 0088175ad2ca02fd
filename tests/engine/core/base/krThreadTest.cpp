/*
 * Tests krThread's mapping of a float priority to an OS priority, that Join returns the thread
 * function's result, and that a thread released right after Start still runs its function to the
 * end. It also checks krEvent after Close. The thread function receives its own krThread, and
 * Shared carries an event that tells the test the function has finished.
 */
#include "engine/core/base/krThread.h"
#include "engine/core/base/krEvent.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(krThread, PriorityMapBoundaries)
{
    using P = os::ThreadPriority;
    // Around the named levels, 0.995 lands back on Normal, out-of-range values and NaN give
    // Normal, -1 gives BelowNormal, and -0.0 gives Idle like 0.
    const struct
    {
        float value;
        P expected;
    } cases[] = {
        {0.0f, P::Idle},        {0.33f, P::BelowNormal}, {0.5f, P::Normal},   {0.66f, P::Normal},
        {0.7f, P::AboveNormal}, {0.99f, P::AboveNormal}, {0.995f, P::Normal}, {1.0f, P::TimeCritical},
        {1.5f, P::Normal},      {-1.0f, P::BelowNormal}, {NAN, P::Normal},    {-0.0f, P::Idle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapThreadPriority(c.value), c.expected) << c.value;
}

namespace
{
struct Shared
{
    krEvent done{true};
    bool selfGiven = false;
};

int32_t SignalAndReturn(krThread* self, void* user)
{
    auto* shared = static_cast<Shared*>(user);
    // The function must be handed its own started thread object, not null.
    shared->selfGiven = self != nullptr && self->IsStarted();
    self->SetPriority(0.0f);
    self->Join(); // its own thread: must not wait for itself
    shared->done.Set();
    return 1234;
}
} // namespace

TEST(krThread, ExitCodeIsTheFunctionsResult)
{
    Shared shared;
    krThread thread;
    thread.Start(&SignalAndReturn, &shared, 0.5f);
    EXPECT_EQ(thread.Join(), 1234);
    EXPECT_TRUE(shared.selfGiven);
    thread.Release();
    EXPECT_FALSE(thread.IsStarted());
    shared.done.Close();
}

TEST(krThread, ReleasedRightAfterStartStillRunsToTheEnd)
{
    Shared shared;
    // The temporary is released before its function can finish, so the event is the only way the
    // test knows it ran.
    krThread().Start(&SignalAndReturn, &shared, 0.5f).Release();
    shared.done.Wait();
    shared.done.Close();
}

TEST(krEvent, WaitAfterCloseReturnsAtOnce)
{
    krEvent event(false);
    event.Close();
    event.Set();
    event.Wait();
}
