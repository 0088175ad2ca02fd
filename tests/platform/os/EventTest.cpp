/*
 * Checks os::Event in its two modes, chosen by the constructor flag: true gives auto-reset, where
 * one signal is consumed by a single taker, and false gives manual reset, where a signal stays
 * until cleared. TryWait never blocks, Wait blocks, and WaitFor gives up after its timeout.
 */
#include "platform/os/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Event, StartsUnsignalledAndAutoResetClearsOnTake)
{
    os::Event autoReset(true);
    os::Event manual(false);
    EXPECT_FALSE(autoReset.TryWait());
    EXPECT_FALSE(manual.TryWait());
    autoReset.Set();
    manual.Set();
    EXPECT_TRUE(autoReset.TryWait());
    EXPECT_FALSE(autoReset.TryWait());
    EXPECT_TRUE(manual.TryWait());
    EXPECT_TRUE(manual.TryWait());
}

TEST(Event, AutoResetSetOnceReleasesExactlyOneOfTwoWaiters)
{
    os::Event event(true);
    std::atomic<int> released{0};
    auto waiter = [&]
    {
        event.Wait();
        ++released;
    };
    std::thread first(waiter), second(waiter);
    event.Set();
    // Spins until one waiter has passed on the single signal.
    while (released.load() == 0)
        std::this_thread::yield();
    // The one signal is used up, so the other waiter cannot pass on it.
    EXPECT_FALSE(event.TryWait());
    EXPECT_EQ(released.load(), 1);
    // A second signal releases the other waiter, so both joins return.
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(Event, ManualResetSetOnceReleasesEveryWaiter)
{
    os::Event event(false);
    std::thread first([&] { event.Wait(); }), second([&] { event.Wait(); });
    event.Set();
    first.join();
    second.join();
    EXPECT_TRUE(event.TryWait());
}

TEST(Event, TimedWaitGivesUpOrTakesTheSignal)
{
    os::Event event(true);
    EXPECT_FALSE(event.WaitFor(0.01));
    // A negative timeout returns false at once rather than waiting forever.
    EXPECT_FALSE(event.WaitFor(-1.0));
    std::thread setter([&] { event.Set(); });
    // The setter may signal before or after the wait begins; either way, the wait takes the
    // signal.
    EXPECT_TRUE(event.WaitFor(30.0));
    setter.join();
    EXPECT_FALSE(event.TryWait()) << "the signal was taken";
}
