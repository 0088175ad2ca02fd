// Seeds of EditorMissionFuzz: the mission writer's missions (with helicopters,
// relays, enable, disable and reset nodes, and one of each kind), graphs of
// helicopter nodes linked to each other as the editor saves them, whole and
// cut short, logic nodes holding values no dialog gives, car nodes of hostile
// colours, types and poses, computer drivers whose link counts run past the
// end, and spawner records of the versions before and after Lights, with
// reference counts that lie; sound, music, end-of-game and rush nodes holding
// values no dialog gives; item, entity action, camera, screen and HUD nodes
// holding indices no list has, numbers that are none or too large, names long
// or past ASCII, and target counts that lie; event, target and text nodes of
// older versions or with values no dialog gives; lights, lighting and skies
// with values no window gives, the lighting record read as each version of
// its ladder and cut short.
#include "engine/net/krNetScene.h"
#include "fuzz/support/SeedFolder.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/missions/events/krCreateHUD.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushEndGame.h"
#include "game/modes/krRushStart.h"
#include "tools/mission/DriverMission.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/EventNodeRecords.h"
#include "tools/mission/MissionWriter.h"
#include "tools/mission/RushMission.h"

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

// Music volumes no slider gives, a sound whose Min is above a negative Max, an
// end message of 4096 characters, a player named in bytes above ASCII and a
// rush end of three earned cars, all reached from one rush start.
std::vector<uint8_t> HostileSoundAndRush()
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t startId = 0, soundId = 0, endId = 0, playerId = 0, rushEndId = 0;
    krRushStart* start = mission::AddNode<krRushStart>(*scene, startId);
    for (const float volume : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e30f})
    {
        int32_t id = 0;
        mission::AddNode<krPlayMusic>(*scene, id)->volume = volume;
        start->links.push_back(id);
    }
    krCreateSound* sound = mission::AddNode<krCreateSound>(*scene, soundId);
    sound->minDistance = 5000.0f;
    sound->maxDistance = -1.0f;
    sound->target = startId;
    krEndGame* end = mission::AddNode<krEndGame>(*scene, endId);
    end->success = 1;
    end->menuName = krString(std::u16string(4096, u'm'));
    krRushCreatePlayer* player = mission::AddNode<krRushCreatePlayer>(*scene, playerId);
    player->name = krString(u"\u00E9\u00FF\u0080");
    player->aiName = INT_MIN;
    krRushEndGame* rushEnd = mission::AddNode<krRushEndGame>(*scene, rushEndId);
    rushEnd->earnedCars = {krString(u"Van"), krString(u"Bus"), krString(u"Truck")};
    rushEnd->money = INT_MAX;
    start->subjects = {playerId, 0x7654321};
    start->links.insert(start->links.end(), {soundId, endId, rushEndId});
    return mission::SaveMission(*scene, {startId});
}

// A rush end whose earned-car count is that, followed by two cars.
std::vector<uint8_t> RushEndCounting(int32_t earned)
{
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krRushEndGame::ClassId);
    dump.Int32(0).Int32(0).Int32(0).Int32(earned).String(u"Van").String(u"Bus");
    return dump.Int32(0).BasePart(0).Bytes();
}

// Item and entity action records with values no dialog gives, as a table of
// name and bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> HostileItemsAndActions()
{
    const int32_t version = krSerializeSave::kDataVersion;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (const int32_t item : {-1, 5, 0x7FFFFFFF})
    {
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krControlItem::ClassId);
        dump.Int32(0).Int32(item).Int32(1).NullReference(1).Int8(0).BasePart(0);
        seeds.emplace_back("control item " + std::to_string(item), dump.Bytes());
    }
    for (const int32_t item : {11, INT_MIN})
    {
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krGiveItem::ClassId).Int32(0).Int32(item).Int8(0).BasePart(0);
        seeds.emplace_back("give item " + std::to_string(item), dump.Bytes());
    }
    const std::pair<int32_t, float> hurts[] = {{4, 1.0f},
                                               {0, std::numeric_limits<float>::quiet_NaN()},
                                               {0, std::numeric_limits<float>::infinity()},
                                               {0, 1e30f}};
    for (const auto& [type, damage] : hurts)
    {
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krHurtEntity::ClassId);
        dump.Int32(0).NullReference(1).Int32(type).Float(damage).BasePart(0);
        seeds.emplace_back("hurt type " + std::to_string(type) + " damage " + std::to_string(damage),
                           dump.Bytes());
    }
    for (const std::string& name : {std::string(4096, 'M'), std::string("Models\\\xe9\xff\x80.KRM")})
    {
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krShowModel::ClassId).StringLength(int32_t(name.size()), name);
        dump.Int8(1).Int32(0);
        for (const float value : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            dump.Float(value);
        dump.BasePart(0);
        seeds.emplace_back("show model name of " + std::to_string(name.size()) + " bytes", dump.Bytes());
    }
    for (const int32_t classId :
         {krControlItem::ClassId, krGiveItem::ClassId, krHurtEntity::ClassId, krShowModel::ClassId})
    {
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, classId);
        if (classId == krShowModel::ClassId) dump.String(u"Models\\Arrow.KRM").Int8(0);
        dump.Int32(0x7FFFFFFF).Int32(2);
        seeds.emplace_back("targets beyond the end of " + std::to_string(classId), dump.Bytes());
    }
    return seeds;
}

// Camera, screen and HUD nodes with values no dialog gives.
std::vector<std::pair<std::string, std::vector<uint8_t>>> HostileScreens()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    const auto one = [&](const std::string& name, auto set)
    {
        const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
        int32_t id = 0;
        set(*scene, id);
        seeds.emplace_back(name, mission::SaveMission(*scene, {id}));
    };
    for (const float blend : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e30f})
        one("camera blend " + std::to_string(blend),
            [&](krNetScene& scene, int32_t& id)
            {
                krCreateCamera* camera = mission::AddNode<krCreateCamera>(scene, id);
                std::fill(std::begin(camera->track.blendTime), std::end(camera->track.blendTime), blend);
                camera->mode = INT_MIN;
            });
    const std::pair<int32_t, int32_t> slots[] = {{-1, 0}, {6, 4}};
    for (const auto& slot : slots)
        one("HUD link " + std::to_string(slot.first) + " " + std::to_string(slot.second),
            [&](krNetScene& scene, int32_t& id)
            {
                krHUDLink* link = mission::AddNode<krHUDLink>(scene, id);
                link->kind = slot.first;
                link->mode = slot.second;
            });
    one("HUD menu of 300 characters", [](krNetScene& scene, int32_t& id)
        { mission::AddNode<krCreateHUD>(scene, id)->menuFile = krString(std::u16string(300, u'h')); });
    one("text message key INT_MAX", [](krNetScene& scene, int32_t& id)
        { mission::AddNode<krCreateTextMessage>(scene, id)->textKey = INT_MAX; });
    one("screen image colours no number and huge",
        [](krNetScene& scene, int32_t& id)
        {
            mission::AddNode<krScreenImage>(scene, id)->color = {std::numeric_limits<float>::quiet_NaN(),
                                                                 -1e30f, 1.0f, 1.0f};
        });
    mission::DumpBuilder lying;
    lying.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krHUDLink::ClassId).String(u"");
    lying.Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Int32(2).Int32(0).String(u"").Int32(0x7FFFFFFF);
    seeds.emplace_back("HUD link targets beyond the end", lying.Bytes());
    return seeds;
}

// A volume with an event of each kind: enter and leave in their lists (the
// enter event twice, and a count node besides), the near event as its target;
// the events linked on, their refer flags 0, 1 and one no dialog gives.
std::vector<uint8_t> VolumeEvents(float radius)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t volumeId = 0, enterId = 0, leaveId = 0, nearId = 0, countId = 0;
    krVolumeTrigger* volume = mission::AddNode<krVolumeTrigger>(*scene, volumeId);
    krEnterEvent* enter = mission::AddNode<krEnterEvent>(*scene, enterId);
    krLeaveEvent* leave = mission::AddNode<krLeaveEvent>(*scene, leaveId);
    mission::AddNode<krNearEvent>(*scene, nearId)->referMode = 7;
    mission::AddNode<krCountTrigger>(*scene, countId);
    volume->radius = radius;
    volume->offset = {1.0f, 2.0f, 3.0f, 1.0f};
    volume->enterLinks = {enterId, enterId, countId};
    volume->leaveLinks = {leaveId, 0x7654321};
    volume->targetLinks = {nearId};
    volume->subjectLinks = {volumeId};
    enter->referMode = 1;
    enter->links = {leaveId};
    leave->referMode = 0x100;
    leave->links = {nearId};
    return mission::SaveMission(*scene, {volumeId});
}

// A volume of a version before the position had its fourth value.
std::vector<uint8_t> OldVolume()
{
    mission::DumpBuilder dump;
    dump.Header(79, 1)
        .NewObject(0, krVolumeTrigger::ClassId)
        .Int32(0)
        .Float(1)
        .Float(2)
        .Float(3)
        .Float(5)
        .Int8(0);
    dump.Int32(0)
        .Int32(0)
        .Int32(150)
        .Int32(53)
        .Int32(1)
        .NewObject(1, krEnterEvent::ClassId)
        .Int32(0)
        .BasePart(0);
    return dump.Int32(0).Int32(0).Int32(0).Bytes();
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
    seeds.Add("volume with its events", VolumeEvents(10.0f));
    seeds.Add("volume of radius NaN", VolumeEvents(std::numeric_limits<float>::quiet_NaN()));
    seeds.Add("volume of version 79", OldVolume());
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
    seeds.Add("hostile sound and rush values", HostileSoundAndRush());
    seeds.Add("rush end of two cars", RushEndCounting(2));
    seeds.Add("rush end counting beyond the end", RushEndCounting(0x7FFFFFFF));
    seeds.Add("three players", mission::DemoMPMission());
    for (const auto& [kind, bytes] : mission::RushKindMissions())
        seeds.Add("kind " + kind, bytes);
    for (const auto& [name, bytes] : HostileItemsAndActions())
        seeds.Add(name, bytes);
    for (const auto& [name, bytes] : HostileScreens())
        seeds.Add(name, bytes);
    for (const auto& [what, bytes] : mission::EventNodeRecords())
        seeds.Add(what, bytes);
    return 0;
}
