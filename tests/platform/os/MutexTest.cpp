/*
 * Tests the ranked mutex with a spin lock nested inside it. Two threads each take both locks for
 * every increment, and the final count shows that no increment was lost. In debug builds, taking
 * the mutex while the spin lock is already held aborts with a lock-order message.
 */
#include "platform/os/Mutex.h"
#include "platform/os/SpinLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

TEST(Mutex, SerialisesThreadsAndNestsLeavesInside)
{
    os::Mutex device(os::LockRank::AudioDevice);
    os::SpinLock leaf;
    int counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 1000; ++i)
        {
            std::lock_guard outer(device);
            os::SpinLockGuard inner(leaf);
            ++counter;
        }
    };
    std::thread other(work);
    work();
    other.join();
    // Two threads of 1000 increments each give 2000 only if every increment ran under the lock.
    EXPECT_EQ(counter, 2000);
}

#ifndef NDEBUG
TEST(MutexDeathTest, TakingItUnderALeafStopsAtOnce)
{
    // The threadsafe style runs the death in a fresh copy of the process, which matters here
    // because the test binary has already started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto leafFirst = []
    {
        os::SpinLock leaf;
        os::Mutex device(os::LockRank::AudioDevice);
        os::SpinLockGuard outer(leaf);
        std::lock_guard inner(device);
    };
    EXPECT_DEATH(leafFirst(), "Lock order broken");
}
#endif
