// Seeds of the traffic: levels whose traffic net forks, merges, leads nodes
// to themselves, links beyond its own nodes, climbs steeply or is a grid of
// streets; and the demo level.
#include "fuzz/support/SeedFolder.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

namespace
{
krLevelCarNode TrafficSeedNode(int32_t number, const krVertex& position, std::vector<int32_t> links)
{
    krLevelCarNode node;
    node.number = number;
    node.position = position;
    node.track = 1;
    node.enabled = 1;
    node.links = std::move(links);
    return node;
}

std::vector<uint8_t> TrafficSeedLevel(const std::vector<std::pair<krVertex, std::vector<int32_t>>>& nodes)
{
    krLevelData level = levelfile::GroundLevel();
    for (size_t i = 0; i < nodes.size(); ++i)
        level.trafficNet.push_back(TrafficSeedNode(int32_t(i), nodes[i].first, nodes[i].second));
    return levelfile::WriteLevel(level).bytes;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // A ring that forks at its start and merges again halfway.
    seeds.Add("fork-merge.KRW", TrafficSeedLevel({{{0, 0, 0}, {1, 3}},
                                                  {{0, 0, -1000}, {2}},
                                                  {{0, 0, -2000}, {5}},
                                                  {{500, 0, -1000}, {4}},
                                                  {{500, 0, -2000}, {5}},
                                                  {{0, 0, -3000}, {6}},
                                                  {{-500, 0, -2000}, {7}},
                                                  {{-500, 0, -1000}, {0}}}));
    seeds.Add(
        "merge.KRW",
        TrafficSeedLevel({{{0, 0, 0}, {2}}, {{0, 0, 100}, {2}}, {{100, 0, 0}, {3}}, {{900, 0, 0}, {0, 1}}}));
    // Nodes within 20 of each other, one leading to itself and on.
    seeds.Add("self-linked.KRW",
              TrafficSeedLevel(
                  {{{0, 0, 0}, {1}}, {{0, 0, -500}, {2}}, {{0, 0, -505}, {2, 3}}, {{5, 0, -505}, {2, 0}}}));
    // Links to node numbers the net does not have.
    seeds.Add("foreign-linked.KRW", TrafficSeedLevel({{{0, 0, 0}, {1, 7}}, {{0, 0, -800}, {0, -3}}}));
    seeds.Add("steep.KRW", TrafficSeedLevel({{{0, 0, 0}, {1}}, {{0, 0, -600}, {2}}, {{0, 600, -610}, {0}}}));
    seeds.Add("city-3.KRW", levelfile::WriteLevel(levelfile::CityGridLevel(3)).bytes);
    seeds.Add("demo.KRW", levelfile::WriteLevel(levelfile::DemoLevel()).bytes);
    return 0;
}
