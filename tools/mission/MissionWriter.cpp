#include "tools/mission/MissionWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krDestroySound.h"
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTextNote.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/missions/events/krCreateHUD.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerCommon.h"
#include "game/missions/logic/krCompareTrigger.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krEntityCache.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krResetTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "game/modes/krFinish.h"
#include "game/modes/krRushStart.h"
#include "tools/level/DemoLoop.h"
#include "tools/mission/CarMission.h"
#include "tools/mission/RaceMission.h"
#include "tools/mission/RushMission.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mission
{

namespace
{
constexpr uint32_t kFirstMissionId = 0x10000;
// Where the demo's sun shines: low, from the south-west.
constexpr krVertex kDemoSunBeam{0.4f, -1.0f, 0.3f, 0.0f};
// The editor's grid the demo's nodes stand on: rows of this many boxes, each
// cell wide and high enough for a box and its lines with room for the links.
constexpr int32_t kGridColumns = 8;
constexpr int32_t kGridCellWidth = 200;
constexpr int32_t kGridCellHeight = 160;
constexpr int32_t kGridBoxWidth = 150;
constexpr int32_t kGridBoxHeight = 120;
constexpr int32_t kGridMargin = 20;

template <class T> std::pair<std::string, std::vector<uint8_t>> KindMission(const char* name)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t id = 0;
    AddNode<T>(*scene, id);
    return {name, SaveMission(*scene, {id})};
}
// Every node of the scene its box on the grid, in the order the nodes were made.
void PlaceNodesOnGrid(const krNetScene& scene)
{
    int32_t cell = 0;
    for (uint32_t id = kFirstMissionId; id < scene.GetNextEntityId(); ++id)
    {
        auto* node = dynamic_cast<krTriggerCommon*>(krScene::GetEntity(&scene, int32_t(id)));
        if (!node) continue;
        const int32_t left = kGridMargin + cell % kGridColumns * kGridCellWidth;
        const int32_t top = kGridMargin + cell / kGridColumns * kGridCellHeight;
        node->editorRect[0] = left;
        node->editorRect[1] = top;
        node->editorRect[2] = left + kGridBoxWidth;
        node->editorRect[3] = top + kGridBoxHeight;
        ++cell;
    }
}
} // namespace

std::unique_ptr<krNetScene> MakeMissionScene()
{
    auto scene = std::make_unique<krNetScene>();
    scene->SetNextEntityId(kFirstMissionId);
    return scene;
}

std::vector<uint8_t> SaveMission(krScene& scene, const std::vector<int32_t>& roots, bool swap)
{
    krSerializeSave writer;
    writer.scene = &scene;
    writer.swapBytes = swap;
    krMemoryWriteStream out;
    writer.WriteDumpTo(out, roots);
    return out.GetBytes();
}

std::vector<uint8_t> DemoMission(int32_t players)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, begin = 0, garage = 0, hold = 0, raceEnd = 0, end = 0, key = 0, relay = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    start->map = krString(u"Maps\\World.KRW");
    // Behind the loading screen, which also starts the level's global effect.
    auto* variable = AddNode<krEditorAddVariable>(*scene, begin);
    variable->scriptText = krString(u"FinishStart()");
    krDisableTrigger* disable = AddNode<krDisableTrigger>(*scene, hold);
    // A shot down onto the start line (the course's first gate, at (0, 0, -60)
    // facing +x) from behind and above, in world poses, leaving the players'
    // camera modes alone; the note after it says when it is over.
    int32_t shot = 0, shotEnd = 0;
    auto* camera = AddNode<krCreateCamera>(*scene, shot);
    camera->track.start.position = {-40.0f, 30.0f, -60.0f, 0.0f};
    camera->track.end.position = {-15.0f, 8.0f, -60.0f, 0.0f};
    // Turned from the camera's -z to +x, then tilted down. A camera keeps the
    // view's turn, from the world into the camera, so the shot's keys hold the
    // inverse of the camera's pose; the pose itself as a key rolls the shot.
    const krQuaternion alongX{0.0f, -0.70710677f, 0.0f, 0.70710677f};
    const krQuaternion tiltedDown{-0.24740396f, 0.0f, 0.0f, 0.96891242f};
    camera->track.start.orientation = camera->track.end.orientation = (alongX * tiltedDown).Conjugate();
    for (float& time : camera->track.blendTime)
        time = 3.0f;
    camera->track.smoothStart[krCameraTrack::Position] = camera->track.smoothEnd[krCameraTrack::Position] = 1;
    auto* shotNote = AddNode<krEditorAddVariable>(*scene, shotEnd);
    shotNote->scriptText = krString(u"print(\"Demo: the scripted camera's shot over the start ended\")");
    camera->links = {shotEnd};
    krTriggerTarget* target = AddNode<krTriggerTarget>(*scene, raceEnd);
    krEndGame* endGame = AddNode<krEndGame>(*scene, end);
    krKeyTrigger* waiting = AddNode<krKeyTrigger>(*scene, key);
    waiting->keyName = krString(u"Any");
    AddNode<krDummyTrigger>(*scene, relay);
    // The end target waits, disabled, for the script's triggertarget; the
    // rush players' cars are made on the grid and the course's first gate
    // opens for them; the rush start gives them their drivers and counts
    // down, then the shot over the start runs and the race starts.
    const std::vector<int32_t> cars = AddDemoCars(*scene, AddDemoCourse(*scene));
    // Once every car has finished (also when none could be built), the script
    // ends the race.
    int32_t over = 0;
    AddNode<krEditorAddVariable>(*scene, over)->scriptText = krString(u"DemoRaceOver()");
    if (auto* finish = static_cast<krFinish*>(scene->FindEntityOfClass(krFinish::ClassId)))
    {
        finish->racerSources = cars;
        finish->links = {over};
    }
    // The helicopter "Demo", made when the mission starts, hovers beside the
    // start line: inside the loop by the street lamp there, clear of its post
    // and of the grid, where the chase camera behind the car on the grid's
    // inside sees it; just over the height below which a helicopter climbs.
    int32_t chopper = 0;
    krCreateChopper* chopperNode = AddNode<krCreateChopper>(*scene, chopper);
    chopperNode->spawn.type = krString(u"Demo");
    const krVertex insideLamp = levelfile::DemoStartLamps()[1].place;
    chopperNode->spawn.position = {insideLamp.x + 5.0f, 55.0f, insideLamp.z + 30.0f, 0.0f};
    start->links = {hold, key, chopper};
    // The race start sets the traffic going on the traffic road too.
    int32_t traffic = 0;
    AddNode<krTrafficManager>(*scene, traffic);
    // The mission's spawning settings, as a mission made in the editor keeps
    // them; the traffic spawner passes the start on to the traffic.
    int32_t trafficSpawner = 0, pedestrianSpawner = 0;
    krSpawnTraffic* spawnTraffic = AddNode<krSpawnTraffic>(*scene, trafficSpawner);
    spawnTraffic->parameters = {{}, 1200.0f, 800.0f, 1800.0f, 24, 1, 0, 1};
    spawnTraffic->lights = 0;
    AddNode<krSpawnPedestrians>(*scene, pedestrianSpawner)->parameters = {{}, 2500.0f, 600.0f, 3200.0f,
                                                                          16, 2,       1,      0};
    spawnTraffic->links = {traffic};
    const std::vector<int32_t> field =
        AddDemoRushField(*scene, cars, {shot, begin, trafficSpawner, pedestrianSpawner}, players);
    start->links.insert(start->links.end(), field.begin(), field.end());
    disable->links = {raceEnd};
    target->name = krString(u"RaceEnd");
    target->links = {end};
    endGame->success = 1;
    endGame->menuName = krString(u"End.krMenu");
    waiting->links = {relay};
    auto* garageTarget = AddNode<krTriggerTarget>(*scene, garage);
    garageTarget->name = krString(u"Garage");
    garageTarget->position = {0.0f, 0.0f, -25.0f, 0.0f};
    // The level's lighting, set when the mission starts: an ambient low enough
    // that the sun's light and its shadows show, a far grey fog and a soft
    // bloom of the brightest pixels through the default shaders.
    int32_t lighting = 0;
    auto* settings = AddNode<krLightingSettings>(*scene, lighting);
    settings->ambientColor = {0.8f, 0.85f, 1.0f, 0.4f};
    settings->fogColor = {0.7f, 0.72f, 0.75f, 1.0f};
    settings->fogNear = 400.0f;
    settings->fogFar = 4000.0f;
    settings->bloomColor = {1.0f, 0.95f, 0.9f, 0.5f};
    settings->bloomStart = 0.85f;
    start->links.push_back(lighting);
    // A low sun from the south-west that casts shadows.
    int32_t sunNode = 0;
    krFastLight& sun = AddNode<krCreateFastLight>(*scene, sunNode)->templateLight;
    sun.SetType(krFastLight::Directional);
    sun.rotation = krEffectLight::RotationTowards(kDemoSunBeam);
    sun.diffuse = {1.0f, 0.95f, 0.85f, 1.0f};
    sun.shadowMode = krFastLight::ShadowWanted;
    start->links.push_back(sunNode);
    // The sky set "Skies\Demo" and its lens flare, when the mission starts.
    int32_t skyNode = 0;
    AddNode<krLoadSky>(*scene, skyNode)->skySet = krString(u"Demo");
    start->links.push_back(skyNode);
    // The race ignores the boxes; the editor shows the nodes on them.
    PlaceNodesOnGrid(*scene);
    return SaveMission(*scene, {root, garage});
}

std::vector<uint8_t> DemoSkyFlare()
{
    // "KR2", the flare-saving command's marker, then the way to the sun.
    std::vector<uint8_t> bytes{'K', 'R', '2'};
    const int32_t marker = 0x10000000;
    const float length = std::sqrt(Dot(kDemoSunBeam, kDemoSunBeam));
    const float towards[3] = {-kDemoSunBeam.x / length, -kDemoSunBeam.y / length, -kDemoSunBeam.z / length};
    bytes.resize(3 + sizeof(marker) + sizeof(towards));
    std::memcpy(bytes.data() + 3, &marker, sizeof(marker));
    std::memcpy(bytes.data() + 3 + sizeof(marker), towards, sizeof(towards));
    return bytes;
}

std::vector<uint8_t> DemoLobbyMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0;
    AddNode<krStartTrigger>(*scene, root)->map = krString(u"Maps\\World.KRW");
    return SaveMission(*scene, {root});
}

std::vector<uint8_t> ShortDemoRace(size_t cars)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, begin = 0, rush = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    start->map = krString(u"Maps\\World.KRW");
    start->fastLoad = 1;
    std::vector<int32_t> grid = AddDemoCars(*scene, AddDemoCourse(*scene));
    grid.resize(std::min(cars, grid.size()));
    if (auto* finish = static_cast<krFinish*>(scene->FindEntityOfClass(krFinish::ClassId)))
        finish->racerSources = grid;
    AddNode<krEditorAddVariable>(*scene, begin)->scriptText = krString(u"FinishStart()");
    krRushStart* field = AddNode<krRushStart>(*scene, rush);
    field->subjects = grid;
    field->links = {begin};
    start->links = grid;
    start->links.push_back(rush);
    return SaveMission(*scene, {root});
}

std::vector<uint8_t> LogicMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, count = 0, delay = 0, enable = 0, disable = 0, relay = 0, time = 0, random = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    krCountTrigger* counter = AddNode<krCountTrigger>(*scene, count);
    krDelayTrigger* delayed = AddNode<krDelayTrigger>(*scene, delay);
    AddNode<krEnableTrigger>(*scene, enable)->links = {count};
    AddNode<krDisableTrigger>(*scene, disable)->links = {count, disable};
    krDummyTrigger* relayed = AddNode<krDummyTrigger>(*scene, relay);
    krTimeTrigger* timer = AddNode<krTimeTrigger>(*scene, time);
    krRandomTrigger* chooser = AddNode<krRandomTrigger>(*scene, random);
    start->links = {count, delay, enable, disable, relay, time, random};
    start->teams = {krMissionTeam{1, 4, {krString(u"Van"), krString(u"Bus")}}};
    start->forcedCars[2] = {krString(u"Truck"), 3};
    start->internalName = krString(u"Logic");
    counter->startCount = counter->count = 1;
    counter->target = 3;
    counter->operation = krCountTrigger::kDivisible;
    counter->links = {relay};
    delayed->links = {relay};
    relayed->links = {time, 0};
    timer->time = 2.5f;
    chooser->count = 2;
    chooser->links = {relay, delay, count};
    chooser->editorRect[2] = 120;
    return SaveMission(*scene, {root});
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> KindMissions()
{
    return {KindMission<krStartTrigger>("start"),
            KindMission<krCountTrigger>("count"),
            KindMission<krDelayTrigger>("delay"),
            KindMission<krEnableTrigger>("enable"),
            KindMission<krDisableTrigger>("disable"),
            KindMission<krDummyTrigger>("relay"),
            KindMission<krTimeTrigger>("time"),
            KindMission<krRandomTrigger>("random"),
            KindMission<krTriggerTarget>("target"),
            KindMission<krEntityCache>("cache"),
            KindMission<krResetTrigger>("reset"),
            KindMission<krVolumeTrigger>("volume"),
            KindMission<krCompareTrigger>("compare"),
            KindMission<krControlItem>("control item"),
            KindMission<krGiveItem>("give item"),
            KindMission<krScriptClean>("script clean"),
            KindMission<krCreateTextMessage>("text message"),
            KindMission<krCutSceneBars>("cut-scene bars"),
            KindMission<krEditorAddVariable>("add variable"),
            KindMission<krHUDLink>("HUD link"),
            KindMission<krScreenImage>("screen image"),
            KindMission<krEndGame>("end game"),
            KindMission<krKeyTrigger>("key"),
            KindMission<krCreateChopper>("helicopter"),
            KindMission<krCreateCar>("create car"),
            KindMission<krCreateSound>("create sound"),
            KindMission<krDestroySound>("destroy sound"),
            KindMission<krPlayMusic>("play music"),
            KindMission<krShowModel>("show model"),
            KindMission<krSpawnTraffic>("traffic spawner"),
            KindMission<krSpawnPedestrians>("pedestrian spawner"),
            KindMission<krEnterEvent>("enter event"),
            KindMission<krLeaveEvent>("leave event"),
            KindMission<krNearEvent>("near event"),
            KindMission<krPlayerCarTrigger>("player car"),
            KindMission<krEntityKilledEvent>("killed event"),
            KindMission<krDamageTrigger>("damage event"),
            KindMission<krBuildingTrigger>("building"),
            KindMission<krTextNote>("text note"),
            KindMission<krScriptLink>("script link"),
            KindMission<krCreateHUD>("HUD"),
            KindMission<krCreateCamera>("scripted camera"),
            KindMission<krCreateAIDriver>("AI driver"),
            KindMission<krCreateHumanDriver>("human driver"),
            KindMission<krDestroyAIDriver>("destroy AI driver"),
            KindMission<krDestroyEntity>("destroy entity"),
            KindMission<krHurtEntity>("hurt entity")};
}

std::vector<uint8_t> EventMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, volume = 0, enter = 0, leave = 0, near = 0, killed = 0, damage = 0, building = 0;
    int32_t player = 0, relay = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    krVolumeTrigger* sphere = AddNode<krVolumeTrigger>(*scene, volume);
    krEnterEvent* entered = AddNode<krEnterEvent>(*scene, enter);
    krLeaveEvent* left = AddNode<krLeaveEvent>(*scene, leave);
    krNearEvent* nearby = AddNode<krNearEvent>(*scene, near);
    krEntityKilledEvent* death = AddNode<krEntityKilledEvent>(*scene, killed);
    krDamageTrigger* hurt = AddNode<krDamageTrigger>(*scene, damage);
    krBuildingTrigger* tower = AddNode<krBuildingTrigger>(*scene, building);
    krPlayerCarTrigger* watcher = AddNode<krPlayerCarTrigger>(*scene, player);
    AddNode<krDummyTrigger>(*scene, relay);
    start->links = {volume, building};
    sphere->offset = {50.0f, 0.0f, 50.0f, 0.0f};
    sphere->radius = 5.0f;
    sphere->enterLinks = {enter, near};
    sphere->leaveLinks = {leave};
    entered->links = {killed, damage};
    left->referMode = 1;
    left->links = {player};
    nearby->referMode = 2;
    death->checkAll = 1;
    death->killerMustBePlayer1 = 1;
    death->links = {relay};
    hurt->referMode = 1;
    hurt->threshold = 50.0f;
    hurt->links = {relay};
    tower->buildingName = krString(u"Tower");
    tower->links = {player};
    watcher->number = 2.5f;
    return SaveMission(*scene, {root});
}

std::vector<uint8_t> ScreenMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, count = 0, text = 0, arrow = 0, custom = 0, image = 0, end = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    AddNode<krCountTrigger>(*scene, count)->target = 3;
    krHUDLink* slot = AddNode<krHUDLink>(*scene, text);
    slot->kind = krHUDLink::kSpace2;
    slot->mode = 2;
    slot->targetLinks = {count};
    slot->color = {1.0f, 0.5f, 0.25f, 0.75f};
    slot->image = krString(u"Marker.KRT");
    AddNode<krHUDLink>(*scene, arrow)->kind = krHUDLink::kArrow;
    krHUDLink* named = AddNode<krHUDLink>(*scene, custom);
    krScreenImage* picture = AddNode<krScreenImage>(*scene, image);
    krEndGame* endGame = AddNode<krEndGame>(*scene, end);
    named->kind = krHUDLink::kCustom;
    named->name = krString(u"LapText");
    named->links = {image};
    picture->fadeIn = 1.0f;
    picture->wait = 2.0f;
    picture->fadeOut = 0.25f;
    picture->color = {1.0f, 0.0f, 0.0f, 0.5f};
    picture->imageName = krString(u"Menu\\Intro.krMenu");
    picture->reserved[0] = 7;
    picture->linkFxVolume = 0;
    picture->links = {end};
    endGame->silent = 1;
    endGame->menuName = krString(u"Lost.krMenu");
    start->links = {text, arrow, custom};
    return SaveMission(*scene, {root});
}

std::vector<uint8_t> LevelMission(const LevelStart& values, int32_t choppers, int32_t keyTriggers)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    std::vector<int32_t> roots(1);
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, roots[0]);
    start->map = values.map;
    start->loadScreen = values.loadScreen;
    start->textureDir = values.textureDir;
    start->fastLoad = values.fastLoad;
    start->loadScreenInput = values.loadScreenInput;
    for (int32_t i = 1; i <= choppers; ++i)
        AddNode<krCreateChopper>(*scene, roots.emplace_back())->spawn.type =
            krString::Format(u"Chopper%d", i);
    for (int32_t i = 0; i < keyTriggers; ++i)
    {
        krKeyTrigger* key = AddNode<krKeyTrigger>(*scene, roots.emplace_back());
        key->keyName = krString::Format(u"MenuKeys[%d]", i);
        key->links.resize(1);
        AddNode<krCountTrigger>(*scene, key->links[0]);
    }
    return SaveMission(*scene, roots);
}

std::vector<uint8_t> LinkedMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t first = 0, second = 0, third = 0, looped = 0;
    krDummyTrigger* head = AddNode<krDummyTrigger>(*scene, first);
    krDummyTrigger* middle = AddNode<krDummyTrigger>(*scene, second);
    krKeyTrigger* tail = AddNode<krKeyTrigger>(*scene, third);
    krDummyTrigger* self = AddNode<krDummyTrigger>(*scene, looped);
    head->links = {second, looped, 0x7FFF0000};
    middle->links = {third, third};
    tail->links = {first};
    self->links = {looped};
    head->editorRect[0] = 10;
    head->editorRect[3] = -20;
    return SaveMission(*scene, {first});
}

} // namespace mission
