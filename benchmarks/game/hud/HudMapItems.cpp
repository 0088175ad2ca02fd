// The HUD map's marker pass (OnItems) and map drawing (OnBeginRender) with 64
// tracked cars and 16 Map links of 4 targets each, against sending the same
// queries to the entities directly (goal: at most 2).
#include "benchmarks/support/PairedReporter.h"
#include "engine/net/krNetScene.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/hud/krHUDMap.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/hud/krHudTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/level/DemoMapImage.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// 16 links × 4 targets = 64, the car count, so each car is the target of exactly one link.
constexpr int32_t kHudMapItemsCars = 64;
constexpr int32_t kHudMapItemsLinks = 16;
constexpr int32_t kTargetsPerLink = 4;

// A car as the map asks it, and a link's target node standing for it.
class BenchCar : public krMessageReceiver
{
    KR_CLASS(BenchCar, krMessageReceiver)
public:
    // Answers the three queries the map and the baseline send. HUD data gives the texture and
    // position, a target message gives the position and health 1, and a trigger-target query
    // appends the car's own id.
    static void DeclareMessages(krMessageDeclarer<BenchCar>& messages)
    {
        messages.Handle<krGetHUDData, &BenchCar::OnHUDData>();
        messages.Handle<krTargetMessage, &BenchCar::OnTarget>();
        messages.Handle<krGetTriggerTarget, &BenchCar::OnTriggerTarget>();
    }
    void OnHUDData(krHUDMarkerData* record)
    {
        record->texture = image;
        record->position = position;
    }
    void OnTarget(krTargetMessageData* record)
    {
        record->position = position;
        record->health = 1.0f;
    }
    // The car names itself as its trigger target, so the baseline's second lookup lands on the
    // same car.
    void OnTriggerTarget(krTriggerTargets* ids) { ids->push_back(GetEntityId()); }

    krTexture* image = nullptr;
    krVertex position;
};

struct MapBenchRig
{
    // Texture loaders are registered and the demo map texture is put at Levels\\Map.KRT before the
    // HUD map is made. The car net is centred at the origin with half-size 600 x 10 x 600.
    MapBenchRig()
    {
        RegisterTextureLoaders();
        const std::vector<uint8_t> bytes = levelfile::DemoMapTexture();
        hud.harness.files.Put(u"Levels\\Map.KRT", std::string(bytes.begin(), bytes.end()));
        net.Centre = {};
        net.HalfSize = {600.0f, 10.0f, 600.0f, 0.0f};
        nets.CarNet = &net;
        hud.game.nets = &nets;
        // The game gets one null car entry and one camera.
        hud.game.cars = {nullptr};
        hud.game.cameras = {&camera};
        // The map is handed to the scene as a unique_ptr; the rig keeps only a raw pointer.
        map = krAddToScene(scene, std::make_unique<krHUDMap>(hud.game, krString(u"Levels\\Map.KRW")));
        for (int32_t i = 0; i < kHudMapItemsCars; ++i)
        {
            auto* car = krAddToScene(scene, std::make_unique<BenchCar>());
            car->image = map->GetMapTexture();
            // Positions stay within -500 to 499 on x and z. For i = 63, x is 1071 % 1000 - 500 =
            // -429 and z is 1953 % 1000 - 500 = 453.
            car->position = {float(i * 17 % 1000) - 500.0f, 0.0f, float(i * 31 % 1000) - 500.0f, 0.0f};
            map->AddOnce(car->GetEntityId());
            cars.push_back(car);
        }
        for (int32_t l = 0; l < kHudMapItemsLinks; ++l)
        {
            links.push_back(std::make_unique<krHUDLink>());
            for (int32_t t = 0; t < kTargetsPerLink; ++t)
                links.back()->targets.push_back(cars[size_t(l * kTargetsPerLink + t)]->GetEntityId());
            map->AddLink(links.back().get());
        }
        // Player 0's item is placed at (84, 84), and the draw data gets the same properties.
        items.properties = HudAttributes({{u"PlayerIndex", u"0"}, {u"PosX", u"84"}, {u"PosY", u"84"}});
        draw.properties = items.properties;
    }
    // Links are removed from the map before the rig's vector frees them.
    ~MapBenchRig()
    {
        for (auto& link : links)
            map->RemoveLink(link.get());
    }

    HudRig hud;
    krCarNet net{krBox{{}, {800.0f, 50.0f, 800.0f, 0.0f}}, nullptr};
    krLevelNets nets;
    krEntityCamera camera{nullptr};
    krNetScene scene;
    krHUDMap* map = nullptr;
    std::vector<BenchCar*> cars;
    std::vector<std::unique_ptr<krHUDLink>> links;
    krMenuItemUpdateItemsData items;
    krMenuRenderBracketData draw;
};

void ThroughTheMap(benchmark::State& state)
{
    MapBenchRig rig;
    for (auto _ : state)
    {
        // Each iteration sends the render bracket first, then the item update.
        krSendMessage<krMenuBeginRender>(*rig.map, rig.draw);
        krSendMessage<krMenuItemUpdateItems>(*rig.map, rig.items);
        benchmark::DoNotOptimize(rig.map->GetMarkers().data());
    }
    // After timing, the map should hold 64 + 16 × 4 = 128 markers; any other count is reported as
    // an error naming the count.
    if (rig.map->GetMarkers().size() != size_t(kHudMapItemsCars + kHudMapItemsLinks * kTargetsPerLink))
        state.SkipWithError(
            ("the map placed " + std::to_string(rig.map->GetMarkers().size()) + " markers").c_str());
}

void Directly(benchmark::State& state)
{
    MapBenchRig rig;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (BenchCar* car : rig.cars)
        {
            krHUDMarkerData marker;
            krSendMessage<krGetHUDData>(*car, marker);
            sum += marker.position.x;
        }
        for (const auto& link : rig.links)
            for (int32_t id : link->targets)
            {
                krTriggerTargets ids;
                // Each link target is resolved by id and asked for its trigger targets. The first
                // id returned is resolved again and sent the target message: two lookups and two
                // messages per target.
                krMessageReceiver* node = krScene::GetEntity(&rig.scene, id);
                krSendMessage<krGetTriggerTarget>(*node, ids);
                krTargetMessageData target;
                krSendMessage<krTargetMessage>(*krScene::GetEntity(&rig.scene, ids.front()), target);
                sum += target.position.z;
            }
        benchmark::DoNotOptimize(sum);
    }
}

// Both cases report in microseconds and differ only after the slash in their names.
BENCHMARK(ThroughTheMap)->Name("HUD map of 64 cars and 16 links/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Directly)->Name("HUD map of 64 cars and 16 links/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
