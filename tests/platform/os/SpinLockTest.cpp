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
    EXPECT_EQ(counter, 80000);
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
