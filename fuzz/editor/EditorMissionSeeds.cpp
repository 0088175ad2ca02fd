// Seeds of EditorMissionFuzz: the mission writer's missions (with helicopters,
// relays, enable, disable and reset nodes, and one of each kind), graphs of
// helicopter nodes linked to each other as the editor saves them, whole and
// cut short, and logic nodes holding values no dialog gives.
#include "engine/net/krNetScene.h"
#include "fuzz/support/SeedFolder.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <limits>
#include <string>

namespace
{
// A chain of helicopters, each linked to the next and the last to the first, in
// boxes side by side; one pair with the same centre, one box of no size.
std::vector<uint8_t> ChopperGraph()
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    const int32_t boxes[][4] = {
        {100, 100, 250, 160}, {400, 300, 550, 360}, {420, 310, 530, 350}, {0, 500, 0, 500}};
    std::vector<krCreateChopper*> nodes;
    std::vector<int32_t> ids;
    for (const auto& box : boxes)
    {
        int32_t id = 0;
        krCreateChopper* node = mission::AddNode<krCreateChopper>(*scene, id);
        std::copy(std::begin(box), std::end(box), node->editorRect);
        node->spawn.type = krString(u"Heli");
        nodes.push_back(node);
        ids.push_back(id);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->links = {ids[(i + 1) % ids.size()], 0x7654321};
    return mission::SaveMission(*scene, {ids[0]});
}
// Logic nodes with values no dialog would give: an operation past the texts,
// the smallest counts, times that are no number or too large, a very long key name.
std::vector<uint8_t> HostileLogic()
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t countId = 0, nanId = 0, hugeId = 0, keyId = 0;
    krCountTrigger* count = mission::AddNode<krCountTrigger>(*scene, countId);
    count->operation = 9;
    count->startCount = INT_MIN;
    count->target = INT_MIN;
    mission::AddNode<krTimeTrigger>(*scene, nanId)->time = std::numeric_limits<float>::quiet_NaN();
    mission::AddNode<krTimeTrigger>(*scene, hugeId)->time = std::numeric_limits<float>::infinity();
    mission::AddNode<krKeyTrigger>(*scene, keyId)->keyName = krString(std::u16string(100000, u'K'));
    count->links = {nanId, hugeId, keyId};
    return mission::SaveMission(*scene, {countId});
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::vector<uint8_t> graph = ChopperGraph();
    seeds.Add("chopper graph", graph);
    for (const size_t cut : {size_t(9), size_t(30), graph.size() / 2, graph.size() - 1})
        seeds.Add("chopper graph cut at " + std::to_string(cut), mission::Cut(graph, cut));
    seeds.Add("level with choppers", mission::LevelMission({}, 3, 2));
    seeds.Add("demo", mission::DemoMission());
    seeds.Add("linked", mission::LinkedMission());
    seeds.Add("logic", mission::LogicMission());
    seeds.Add("hostile logic values", HostileLogic());
    for (const auto& [kind, bytes] : mission::KindMissions())
        seeds.Add("kind " + kind, bytes);
    return 0;
}
