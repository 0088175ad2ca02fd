/*
 * Tests a watch that turns SIGTERM and SIGINT into queued stop notes. Only one watch may be
 * installed at a time. Wait hands the notes back in arrival order, then None once the watch is
 * cancelled. Destroying the watch puts back the handler that was there before.
 */
#include "platform/os/Signals.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(StopSignalWatch, TurnsStopSignalsIntoNotesInTheirOrder)
{
    auto watch = os::StopSignalWatch::Install();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(os::StopSignalWatch::Install()) << "one watch at a time";
    // The handler runs before raise returns, so the process is still here.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    // Cancel does not drop notes already queued; they still come out first.
    watch->Cancel();
    EXPECT_EQ(watch->Wait(), os::StopSignal::Terminate);
    EXPECT_EQ(watch->Wait(), os::StopSignal::Interrupt);
    EXPECT_EQ(watch->Wait(), os::StopSignal::None);
}

TEST(StopSignalWatch, GivesTheSignalsBackWhenDestroyed)
{
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    // reset destroys the watch at once, so the handler is compared right after it is given back.
    os::StopSignalWatch::Install().reset();
    struct sigaction after = {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // Once the first watch is gone, installing a new one is allowed again.
    EXPECT_TRUE(os::StopSignalWatch::Install()) << "a new watch after the old one has gone";
}
