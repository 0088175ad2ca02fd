#include "platform/gfxcpu/RasterWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

// A begun run goes on while the caller does something else; Finish returns
// with every task done once, and the workers take the next run as before.
TEST(RasterWorkers, BegunRunsFinishEveryTaskOnce)
{
    for (const uint32_t threads : {1u, 3u})
    {
        gfx::raster::Workers workers(threads);
        for (const uint32_t tasks : {0u, 1u, 50u})
        {
            std::vector<std::atomic<int32_t>> runs(tasks);
            std::atomic<bool> workerOutOfRange{false};
            const std::function<void(uint32_t, uint32_t)> task = [&](uint32_t index, uint32_t worker)
            {
                runs[index].fetch_add(1);
                if (worker >= workers.Count()) workerOutOfRange = true;
            };
            workers.Begin(tasks, task);
            int32_t callerWork = 0;
            for (int32_t i = 0; i < 1000; ++i)
                callerWork += i % 7;
            workers.Finish();
            EXPECT_GT(callerWork, 0);
            for (uint32_t i = 0; i < tasks; ++i)
                EXPECT_EQ(runs[i].load(), 1) << threads << " threads, task " << i << " of " << tasks;
            EXPECT_FALSE(workerOutOfRange);
            workers.Finish(); // a second Finish has nothing to wait for
        }
    }
}

} // namespace
