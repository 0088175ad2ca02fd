/*
 * Tests the thread wrapper. Join returns the body's result and may be called again. Dropping the
 * handle leaves the thread running to its end. The priority is applied before the body starts. A
 * handle from Current cannot join its own thread. The scheduling table uses the idle class for
 * Idle, lower nice values for higher priorities, and 0 for Normal.
 */
#include "platform/os/Thread.h"
#include "platform/os/Event.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

TEST(Thread, JoinGivesTheBodysResultEveryTime)
{
    os::Thread thread = os::Thread::Start([] { return int32_t(42); }, os::ThreadPriority::Normal);
    ASSERT_TRUE(thread.IsStarted());
    EXPECT_EQ(thread.Join(), 42);
    // A second Join returns the same result rather than waiting again.
    EXPECT_EQ(thread.Join(), 42);
}

TEST(Thread, DroppedHandleLetsTheThreadRunToItsEnd)
{
    os::Event done(false);
    {
        os::Thread thread = os::Thread::Start(
            [&done]
            {
                done.Set();
                return int32_t(0);
            },
            os::ThreadPriority::Normal);
    }
    // The handle was dropped before the body may have run; this wait returns only because the
    // thread still goes on to set the event.
    done.Wait();
}

TEST(Thread, TakesItsPriorityBeforeTheBodyRuns)
{
    // The body reads its own nice value, so the priority must already have been set when it
    // starts.
    const int32_t nice = os::Thread::Start([] { return int32_t(getpriority(PRIO_PROCESS, 0)); },
                                           os::ThreadPriority::BelowNormal)
                             .Join();
    EXPECT_EQ(nice, os::SchedulingFor(os::ThreadPriority::BelowNormal).nice);
}

TEST(Thread, CurrentHandleCannotJoinItself)
{
    const int32_t result = os::Thread::Start(
                               []
                               {
                                   os::Thread self = os::Thread::Current();
                                   self.SetPriority(os::ThreadPriority::Normal);
                                   // Joining itself returns 0 instead of blocking, so the body
                                   // returns 0 + 7.
                                   return self.Join() + 7;
                               },
                               os::ThreadPriority::Normal)
                               .Join();
    EXPECT_EQ(result, 7);
}

TEST(ThreadPriority, SchedulingGrowsWithPriority)
{
    EXPECT_TRUE(os::SchedulingFor(os::ThreadPriority::Idle).idleClass);
    const os::ThreadPriority ordered[] = {os::ThreadPriority::BelowNormal, os::ThreadPriority::Normal,
                                          os::ThreadPriority::AboveNormal, os::ThreadPriority::TimeCritical};
    // Starting at 1 compares each entry with the one before it, so the nice values must fall
    // strictly from BelowNormal up to TimeCritical.
    for (size_t i = 1; i < std::size(ordered); ++i)
    {
        EXPECT_FALSE(os::SchedulingFor(ordered[i]).idleClass);
        EXPECT_LT(os::SchedulingFor(ordered[i]).nice, os::SchedulingFor(ordered[i - 1]).nice);
    }
    EXPECT_EQ(os::SchedulingFor(os::ThreadPriority::Normal).nice, 0);
}
