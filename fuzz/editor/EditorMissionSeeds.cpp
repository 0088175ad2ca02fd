// Seeds of EditorMissionFuzz: the mission writer's missions (with helicopters,
// relays, enable, disable and reset nodes, and one of each kind), graphs of
// helicopter nodes linked to each other as the editor saves them, whole and
// cut short, logic nodes holding values no dialog gives, spawner records of
// the versions before and after Lights, with reference counts that lie, and
// lights, lighting and skies with values no window gives, the lighting record
// read as each version of its ladder and cut short.
#include "engine/net/krNetScene.h"
#include "fuzz/support/SeedFolder.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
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

// A car node of that colour index and type.
std::vector<uint8_t> CarOf(int32_t color, const std::u16string& type)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t id = 0;
    krCreateCar* car = mission::AddNode<krCreateCar>(*scene, id);
    car->carName = krString(type);
    car->settings.SetInt(krCarSettingsBlock::kSkin, color);
    return mission::SaveMission(*scene, {id});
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
// Two fast lights of kinds past the list, shadow sizes none and far too
// large, colours and angles that are no number; lighting without fog
// distances and with the fewest bloom repeats; skies turned too far and by
// no number.
std::vector<uint8_t> HostileLights()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    std::vector<int32_t> ids;
    for (const auto& [type, size] : {std::pair{7, 0}, {-2, -1}, {1, 1 << 30}})
    {
        int32_t id = 0;
        krFastLight& light = mission::AddNode<krCreateFastLight>(*scene, id)->templateLight;
        light.type = type;
        light.shadowWidth = light.shadowHeight = size;
        light.diffuse = {nan, nan, nan, nan};
        light.innerAngle = light.outerAngle = nan;
        ids.push_back(id);
    }
    int32_t lightingId = 0;
    krLightingSettings* lighting = mission::AddNode<krLightingSettings>(*scene, lightingId);
    lighting->fogNear = lighting->fogFar = nan;
    lighting->bloomRepeatX = lighting->bloomRepeatY = INT_MIN;
    ids.push_back(lightingId);
    for (const float rotation : {1e30f, nan})
    {
        int32_t id = 0;
        mission::AddNode<krLoadSky>(*scene, id)->rotation = rotation;
        ids.push_back(id);
    }
    return mission::SaveMission(*scene, ids);
}

// A lighting record alone, its header naming that version.
std::vector<uint8_t> LightingAsVersion(int32_t version)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t id = 0;
    mission::AddNode<krLightingSettings>(*scene, id);
    std::vector<uint8_t> bytes = mission::SaveMission(*scene, {id});
    for (size_t i = 0; i < 4; ++i)
        bytes[11 + i] = uint8_t(uint32_t(version) >> (8 * i));
    return bytes;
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
    for (const int32_t version : {69, krSerializeSave::kDataVersion})
        seeds.Add("traffic graph of version " + std::to_string(version), TrafficGraph(version, 2));
    seeds.Add("traffic references beyond the end", TrafficGraph(krSerializeSave::kDataVersion, 0x7FFFFFFF));
    seeds.Add("linked", mission::LinkedMission());
    seeds.Add("logic", mission::LogicMission());
    seeds.Add("hostile logic values", HostileLogic());
    seeds.Add("hostile lights", HostileLights());
    for (const int32_t version : {57, 58, 62, 63, 83, 84})
    {
        const std::vector<uint8_t> lighting = LightingAsVersion(version);
        seeds.Add("lighting of version " + std::to_string(version), lighting);
        for (const size_t cut : {lighting.size() / 2, lighting.size() - 20, lighting.size() - 1})
            seeds.Add("lighting of version " + std::to_string(version) + " cut at " + std::to_string(cut),
                      mission::Cut(lighting, cut));
    }
    for (const auto& [kind, bytes] : mission::KindMissions())
        seeds.Add("kind " + kind, bytes);
    return 0;
}
