/*
 * Tests the spin lock. Four threads share it without losing increments, and TryLock fails only
 * while the lock is held. Nesting must follow the lock ranks: in debug builds, a wrong order, or
 * one leaf inside another, aborts with a lock-order message.
 */
#include "platform/os/SpinLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(SpinLock, SerialisesIncrementsFromManyThreads)
{
    os::SpinLock lock;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    os::SpinLockGuard guard(lock);
                    ++counter;
                }
            });
    for (auto& t : threads)
        t.join();
    // Four threads of 20000 increments each give 80000 only if every increment was serialised.
    EXPECT_EQ(counter, 80000);
    // After every guard has gone, the lock is free.
    EXPECT_FALSE(lock.IsHeld());
}

TEST(SpinLock, TryLockFailsWhileHeldAndSucceedsAfterRelease)
{
    os::SpinLock lock;
    ASSERT_TRUE(lock.TryLock());
    EXPECT_FALSE(lock.TryLock());
    lock.Unlock();
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
}

TEST(SpinLock, NestingFollowsTheLockOrder)
{
    os::SpinLock hub(os::LockRank::ConsoleHub);
    os::SpinLock leaf;
    os::SpinLock registration(os::LockRank::Registration);
    // A console hub, then an unranked lock, then a registration lock is an allowed order, so no
    // guard here aborts.
    os::SpinLockGuard outer(hub);
    os::SpinLockGuard inner(leaf);
    os::SpinLockGuard innermost(registration);
    EXPECT_TRUE(leaf.IsHeld());
}

#ifndef NDEBUG
TEST(SpinLockDeathTest, BreakingTheLockOrderStopsAtOnce)
{
    // The threadsafe style runs each death in a fresh process, since other tests in this binary
    // have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto takeInOrder = [](os::LockRank first, os::LockRank second)
    {
        os::SpinLock a(first), b(second);
        os::SpinLockGuard outer(a);
        os::SpinLockGuard inner(b);
    };
    EXPECT_DEATH(takeInOrder(os::LockRank::TriangleMesh, os::LockRank::GeometryTransform),
                 "Lock order broken");
    // Two leaves may not nest, even though their ranks are equal.
    EXPECT_DEATH(takeInOrder(os::LockRank::Leaf, os::LockRank::Leaf), "Lock order broken");
    // Released locks no longer count.
    os::SpinLock leaf;
    // A lock that was taken and then released is no longer counted as held, so the takeInOrder
    // call below does not abort.
    leaf.Lock();
    leaf.Unlock();
    takeInOrder(os::LockRank::GeometryTransform, os::LockRank::TriangleMesh);
}
#endif
