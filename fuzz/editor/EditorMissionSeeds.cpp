// Seeds of EditorMissionFuzz: the mission writer's missions (with helicopters,
// relays, enable, disable and reset nodes, and one of each kind), graphs of
// helicopter nodes linked to each other as the editor saves them, whole and
// cut short, logic nodes holding values no dialog gives, car nodes of hostile
// colours, types and poses, computer drivers whose link counts run past the
// end, and spawner records of the versions before and after Lights, with
// reference counts that lie.
#include "engine/net/krNetScene.h"
#include "fuzz/support/SeedFolder.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "tools/mission/DriverMission.h"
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

// A car node of that colour index and type, standing at that pose.
std::vector<uint8_t> CarOf(int32_t color, const std::u16string& type, const krVertex& position = {},
                           const krQuaternion& orientation = {})
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t id = 0;
    krCreateCar* car = mission::AddNode<krCreateCar>(*scene, id);
    car->carName = krString(type);
    car->settings.SetInt(krCarSettingsBlock::kSkin, color);
    car->position = position;
    car->orientation = orientation;
    return mission::SaveMission(*scene, {id});
}

// A computer-driver node whose target or path count runs past the bytes left.
std::vector<uint8_t> AIDriverCountingPastTheEnd(bool path)
{
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krCreateAIDriver::ClassId);
    if (!path) return dump.Int32(0x7FFFFFFF).Bytes();
    dump.Int32(0).Int32(2).Int8(1).Int8(1).Int8(1).Int8(1).String(u"Start").Int8(1).Int8(1).Int8(1);
    return dump.Float(50.0f).Float(0.5f).Int32(0x7FFFFFFF).Bytes();
}

// A traffic spawner linked to a pedestrian spawner and a traffic manager.
std::vector<uint8_t> TrafficGraph(int32_t version, int32_t referenceCount)
{
    mission::DumpBuilder dump;
    dump.Header(version, 1).NewObject(0, krSpawnTraffic::ClassId);
    mission::SpawnerRecord(dump, version, true, referenceCount, 3).BasePart(2);
    dump.NewObject(1, krSpawnPedestrians::ClassId);
    mission::SpawnerRecord(dump, version, false).BasePart(0);
    dump.NewObject(2, krTrafficManager::ClassId).BasePart(1).Reference(0);
    return dump.Bytes();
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
    seeds.Add("drivers", mission::DriverMission());
    seeds.Add("car of the largest colour", CarOf(0x7FFFFFFF, u"SkarDemo"));
    seeds.Add("car of the smallest colour and no type", CarOf(int32_t(0x80000000), u""));
    seeds.Add("car of a long type", CarOf(1, std::u16string(300, u'x')));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    seeds.Add("car at no number, 1e30 and -1e30",
              CarOf(0, u"SkarDemo", {nan, 1e30f, -1e30f, nan}, {0.0f, 0.0f, 0.0f, 1.0f}));
    seeds.Add("car turned by no number", CarOf(0, u"SkarDemo", {}, {nan, nan, nan, nan}));
    seeds.Add("car turned by a quaternion of length 9", CarOf(0, u"SkarDemo", {}, {2.0f, 4.0f, 5.0f, 6.0f}));
    seeds.Add("computer driver with targets past the end", AIDriverCountingPastTheEnd(false));
    seeds.Add("computer driver with a path past the end", AIDriverCountingPastTheEnd(true));
    for (const int32_t version : {69, krSerializeSave::kDataVersion})
        seeds.Add("traffic graph of version " + std::to_string(version), TrafficGraph(version, 2));
    seeds.Add("traffic references beyond the end", TrafficGraph(krSerializeSave::kDataVersion, 0x7FFFFFFF));
    seeds.Add("linked", mission::LinkedMission());
    seeds.Add("logic", mission::LogicMission());
    seeds.Add("hostile logic values", HostileLogic());
    for (const auto& [kind, bytes] : mission::KindMissions())
        seeds.Add("kind " + kind, bytes);
    return 0;
}
