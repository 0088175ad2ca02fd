// Traffic over what a level or the configuration should not hold: every row
// runs the pre-cache's build and ten updates, without hanging or reading
// outside, and places what it can.
#include "game/traffic/krTrafficModels.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
std::vector<TrafficTestNode> HostileLoopThrough(std::vector<TrafficTestNode> extra)
{
    // A road of 3000 from the origin round three sides of a square, whose end
    // leads back to its start and into the extra nodes (from index 4).
    std::vector<TrafficTestNode> nodes = {
        {{0, 0, 0}, {1}}, {{0, 0, -1000}, {2}}, {{1000, 0, -1000}, {3}}, {{1000, 0, 0}, {0, 4}}};
    nodes.insert(nodes.end(), extra.begin(), extra.end());
    return nodes;
}
} // namespace

TEST(TrafficHostile, EveryRowRunsTenUpdatesAndPlacesWhatItCan)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        std::vector<TrafficTestNode> nodes;
        const char16_t* carPool;
        bool boxedModel;
        int32_t pool;
        int32_t placedAtLeast;
        int32_t placedAtMost;
    } cases[] = {
        {"empty net", {}, u"100", true, 100, 0, 0},
        {"self-successor cluster", HostileLoopThrough({{{5, 0, 5}, {4, 5}}, {{8, 0, 2}, {4, 0}}}), u"100",
         true, 100, 1, 100},
        {"NaN nodes",
         {{{0, 0, 0}, {1}}, {{nan, 0, -1000}, {2}}, {{1000, 0, -1000}, {0, 3}}, {{1000, 0, 0}, {0}}},
         u"100",
         true,
         100,
         0,
         0},
        {"model without a box", HostileLoopThrough({{{500, 0, 500}, {0}}}), u"100", false, 100, 0, 0},
        {"plain", HostileLoopThrough({{{500, 0, 500}, {0}}}), u"100", true, 100, 90, 100},
        {"CarPoolSize -5", HostileLoopThrough({{{500, 0, 500}, {0}}}), u"-5", true, 0, 0, 0},
        {"CarPoolSize abc", HostileLoopThrough({{{500, 0, 500}, {0}}}), u"abc", true, 0, 0, 0},
        {"CarPoolSize 10^9", HostileLoopThrough({{{500, 0, 500}, {0}}}), u"1000000000", true, 10000, 250,
         300},
        // Its squares are still numbers; each route takes one car, the others
        // would be inside it.
        {"routes of 1e-19",
         {{{0, 0, 0}, {1}},
          {{0, 0, -1e-19f}, {2, 3}},
          {{1e-19f, 0, -1e-19f}, {0}},
          {{-1e-19f, 0, -1e-19f}, {0}}},
         u"100",
         true,
         100,
         1,
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        TrafficRig rig(c.nodes, c.carPool);
        if (!c.boxedModel)
        {
            // A mesh without sub-meshes has no box: refused, no model.
            rig.traffic->models.clear();
            krTrafficModel unboxed = TrafficTestModel({});
            ASSERT_FALSE(MeasureTrafficModel(unboxed));
        }
        rig.game.AddPlayer({0, 10, 200}, {0, 0, -1});
        ASSERT_EQ(rig.traffic->cars.size(), size_t(c.pool));
        for (int32_t i = 0; i < 10; ++i)
            rig.traffic->Update(1.0f / 60.0f);
        const int32_t placed = int32_t(rig.traffic->cars.size() - rig.traffic->freeCars.size());
        EXPECT_GE(placed, c.placedAtLeast);
        EXPECT_LE(placed, c.placedAtMost);
    }
}
