// The traffic's routes from car nets: chains broken before junctions and
// merges, successors and predecessors, steep routes cut off, lengths; and
// nets that are not what a level should hold.
#include "game/traffic/krTrafficRoutes.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTrafficTestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Each route as its first point's node, its point count, successors and
// predecessors as route indices.
struct RouteShape
{
    int32_t firstNode;
    int32_t pointCount;
    std::vector<int32_t> successors;
    std::vector<int32_t> predecessors;
    bool operator==(const RouteShape&) const = default;
};

std::vector<RouteShape> Shapes(const krTrafficNetwork& network)
{
    const auto routeIndex = [&network](const krTrafficRoute* route)
    {
        for (size_t i = 0; i < network.routes.size(); ++i)
            if (&network.routes[i] == route) return int32_t(i);
        return -1;
    };
    std::vector<RouteShape> shapes;
    for (const krTrafficRoute& route : network.routes)
    {
        RouteShape shape{int32_t(route.first - network.points.data()), 0, {}, {}};
        for (const krTrafficRoutePoint* at = route.first; at; at = at == route.last ? nullptr : at->next)
        {
            ++shape.pointCount;
            EXPECT_EQ(at->route, &route);
        }
        for (const krTrafficRoute* next : route.successors)
            shape.successors.push_back(routeIndex(next));
        for (const krTrafficRoute* before : route.predecessors)
            shape.predecessors.push_back(routeIndex(before));
        shapes.push_back(shape);
    }
    return shapes;
}

krTrafficNetwork BuildFrom(const std::vector<TrafficTestNode>& nodes)
{
    const std::unique_ptr<krCarNet> net = MakeTrafficTestNet(nodes);
    krTrafficNetwork network;
    network.Build(*net);
    return network;
}

// The ring of the fixture: J forks to A1 and B1, which merge at M; M leads
// back to J by N1 and N2.
std::vector<TrafficTestNode> ForkMergeRing()
{
    return {{{0, 0, 0}, {1, 3}},    {{0, 0, -1000}, {2}}, {{0, 0, -2000}, {5}},    {{500, 0, -1000}, {4}},
            {{500, 0, -2000}, {5}}, {{0, 0, -3000}, {6}}, {{-500, 0, -2000}, {7}}, {{-500, 0, -1000}, {0}}};
}
} // namespace

TEST(TrafficRoutes, ChainsBreakBeforeJunctionsAndMerges)
{
    const struct
    {
        const char* name;
        std::vector<TrafficTestNode> nodes;
        std::vector<RouteShape> routes;
    } cases[] = {
        {"chain A-B-C-D",
         {{{0, 0, 0}, {1}}, {{10, 0, 0}, {2}}, {{30, 0, 0}, {3}}, {{60, 0, 0}, {}}},
         {{0, 4, {}, {}}}},
        // B forks to C and E: routes from C and E follow the one ending at B.
        {"fork",
         {{{0, 0, 0}, {1}}, {{10, 0, 0}, {2, 3}}, {{20, 0, 0}, {}}, {{10, 0, 10}, {}}},
         {{0, 2, {1, 2}, {}}, {2, 1, {}, {0}}, {3, 1, {}, {0}}}},
        // A and E both lead to C: C starts a route with two predecessors.
        {"merge",
         {{{0, 0, 0}, {2}}, {{0, 0, 10}, {2}}, {{10, 0, 0}, {3}}, {{20, 0, 0}, {}}},
         {{0, 1, {2}, {}}, {1, 1, {2}, {}}, {2, 2, {}, {0, 1}}}},
        {"pure ring", {{{0, 0, 0}, {1}}, {{10, 0, 0}, {2}}, {{10, 0, 10}, {0}}}, {}},
        {"fork and merge ring",
         ForkMergeRing(),
         {{1, 2, {2}, {2}}, {3, 2, {2}, {2}}, {5, 4, {0, 1}, {0, 1}}}},
        // The middle route climbs at more than 0.95 of vertical: cut off.
        {"steep",
         {{{0, 0, 0}, {1, 3}}, {{0, 0, 10}, {2}}, {{0, 100, 12}, {4}}, {{10, 0, 0}, {4}}, {{20, 0, 0}, {}}},
         {{0, 1, {2}, {}}, {1, 2, {}, {}}, {3, 1, {3}, {0}}, {4, 1, {}, {2}}}},
        // Either side of the limit: a climb at 0.958 of vertical is cut off,
        // one at 0.949 is driven.
        {"just too steep",
         {{{0, 0, 0}, {1, 3}}, {{0, 0, 10}, {2}}, {{0, 10, 13}, {4}}, {{10, 0, 0}, {4}}, {{20, 0, 0}, {}}},
         {{0, 1, {2}, {}}, {1, 2, {}, {}}, {3, 1, {3}, {0}}, {4, 1, {}, {2}}}},
        {"just drivable",
         {{{0, 0, 0}, {1, 3}}, {{0, 0, 10}, {2}}, {{0, 3, 11}, {4}}, {{10, 0, 0}, {4}}, {{20, 0, 0}, {}}},
         {{0, 1, {1, 2}, {}}, {1, 2, {3}, {0}}, {3, 1, {3}, {0}}, {4, 1, {}, {1, 2}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const krTrafficNetwork network = BuildFrom(c.nodes);
        EXPECT_EQ(Shapes(network), c.routes);
    }
}

TEST(TrafficRoutes, LengthsSumThePointsAndSteepRoutesStillCount)
{
    const krTrafficNetwork chain =
        BuildFrom({{{0, 0, 0}, {1}}, {{10, 0, 0}, {2}}, {{30, 0, 0}, {3}}, {{60, 0, 0}, {}}});
    ASSERT_EQ(chain.routes.size(), 1u);
    EXPECT_EQ(chain.routes[0].last, &chain.points[3]);
    EXPECT_EQ(chain.points[3].length, 0.0f);
    EXPECT_EQ(chain.points[1].length, 20.0f);
    EXPECT_EQ(chain.routes[0].length, 60.0f);
    EXPECT_EQ(chain.totalLength, 60.0f);

    const krTrafficNetwork ring = BuildFrom(ForkMergeRing());
    EXPECT_FLOAT_EQ(ring.routes[2].length, 3236.0679f);
    EXPECT_FLOAT_EQ(ring.totalLength, 5236.0679f);

    const krTrafficNetwork steep = BuildFrom({{{0, 0, 0}, {1}}, {{0, 100, 1}, {}}});
    ASSERT_EQ(steep.routes.size(), 1u);
    EXPECT_FLOAT_EQ(steep.totalLength, std::sqrt(10001.0f));
}

TEST(TrafficRoutes, HostileNetsBuildWithoutHangingOrReadingOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    krCarNet other(krBox{}, nullptr);
    other.Nodes.Resize(1);
    const struct
    {
        const char* name;
        std::vector<TrafficTestNode> nodes;
        bool foreign;
        size_t routes;
    } cases[] = {
        {"empty net", {}, false, 0},
        {"self-successor cluster", {{{0, 0, 0}, {0, 1}}, {{5, 0, 0}, {0}}, {{3, 0, 3}, {1}}}, false, 3},
        {"self link alone", {{{0, 0, 0}, {0}}}, false, 0},
        {"NaN nodes", {{{nan, 0, 0}, {1}}, {{0, nan, 0}, {2}}, {{0, 0, 0}, {}}}, false, 1},
        {"foreign link", {{{0, 0, 0}, {1}}, {{10, 0, 0}, {}}}, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<krCarNet> net = MakeTrafficTestNet(c.nodes);
        if (c.foreign) net->Nodes[1].Links.push_back(&other.Nodes[0]);
        ConsoleCapture console;
        krTrafficNetwork network;
        network.Build(*net);
        EXPECT_EQ(network.routes.size(), c.routes);
        EXPECT_EQ(console.Count(u"lead out of the traffic net"), c.foreign ? 1 : 0);
        for (const krTrafficRoute& route : network.routes)
            EXPECT_NE(route.first, nullptr);
    }
}
