// The billboard layer's worker: built from a level record, it runs its first
// cycle for a default camera, takes each camera slot the main thread fills,
// and stops when the layer goes, a cycle under way or not. Threaded: run
// under ThreadSanitizer too.
#include "engine/core/config/krVariables.h"
#include "game/camera/krCamera.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"
#include "game/level/krLevelData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// 4 x 4 cells of one unit, cell (1, 1) at level 1 of a two-bit layer.
krLevelFoliage BillboardThreadsRecord()
{
    krLevelFoliage record;
    record.width = 4;
    record.height = 4;
    record.heightMask = 0xFFFF;
    record.heightLevels = 65536;
    record.bitsInUse = 18;
    record.size = {4.0f, 1.0f, 4.0f, 0.0f};
    record.map.resize(64);
    record.map[4 * 5 + 2] = 0x01;
    krLevelFoliageLayer& layer = record.layers.emplace_back();
    layer.mask = 0x30000u;
    layer.shift = 16;
    layer.amounts = {0, 2}; // padded with 0 for levels 2 and 3
    layer.seed = 7;
    layer.objects.resize(2);
    layer.indices = {0, 1};
    return record;
}
} // namespace

TEST(BillboardFoliageThreads, TheWorkerGeneratesAndStops)
{
    {
        krFoliage foliage(NoRunningGame(), nullptr, nullptr, BillboardThreadsRecord());
        auto& billboards = static_cast<krBillboardFoliage&>(*foliage.layers[0]);
        EXPECT_EQ(billboards.amounts, (std::vector<int32_t>{0, 2, 0, 0}));
        ASSERT_TRUE(billboards.WaitForCycle());
        EXPECT_TRUE(billboards.IsWorkerRunning());
        // The default camera at the origin sits in cell (0, 0); 75 units are
        // more than the map's side.
        EXPECT_EQ(billboards.Slot(0).column, 0);
        EXPECT_EQ(billboards.Slot(0).range, 4);
        krCamera camera;
        camera.position = {1.5f, 0.0f, 1.5f, 0.0f};
        camera.Update();
        for (krFrustumPlane& plane : camera.planes)
            plane = {krVertex::Zero, -1e30f, krVertex::Zero};
        billboards.PrepareCameraSlot(&camera, foliage.offset, foliage.size, 1);
        ASSERT_TRUE(billboards.WaitForCycle());
        EXPECT_EQ(billboards.Slot(1).column, 1);
        ASSERT_EQ(billboards.Generated().size(), 2u);
        EXPECT_EQ(billboards.Generated()[0].x / 8192, 1);
        // Destroyed with a cycle under way.
        billboards.PrepareCameraSlot(&camera, foliage.offset, foliage.size, 0);
    }
    {
        // Destroyed before its first cycle was waited for.
        krFoliage foliage(NoRunningGame(), nullptr, nullptr, BillboardThreadsRecord());
    }
    // A layer never built has no worker to wait for.
    krBillboardFoliage idle(NoRunningGame(), nullptr);
    EXPECT_FALSE(idle.WaitForCycle());
}

TEST(BillboardFoliageThreads, WithoutFoliageRangeTheGrassReaches75Units)
{
    ASSERT_FALSE(krVariables.HasW(u"FoliageRange"));
    // 128 x 128 cells of one unit: 75 units are 75 cells.
    krLevelFoliage record = BillboardThreadsRecord();
    record.width = record.height = 128;
    record.size = {128.0f, 1.0f, 128.0f, 0.0f};
    record.map.assign(size_t(4) * 128 * 128, 0);
    krFoliage foliage(NoRunningGame(), nullptr, nullptr, record);
    auto& billboards = static_cast<krBillboardFoliage&>(*foliage.layers[0]);
    ASSERT_TRUE(billboards.WaitForCycle());
    EXPECT_EQ(billboards.Slot(0).range, 75);
}
