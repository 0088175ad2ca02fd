/*
 * Builds the level's foliage, road graph, car nets, markers, trams and decoration routes, and
 * hands each entity to the game scene. Every entity goes through krAddLevelEntity, which gives it
 * to the scene and returns null when the scene refuses it, so any step that loads or registers an
 * entity after adding it checks that pointer first. krBuildLevelMarkers must finish the tram
 * segments before PlaceTrams runs, because trams are placed only at segment starts. Routes are
 * checked against the decoration net's node count, and only accepted ones reach the scene.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/level/krLevelRules.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krConnectionNet.h"
#include "game/roadnets/krLevelNets.h"
#include "game/roadnets/krRoadGraph.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldScene.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krTram.h"
#include "game/world/objects/krTramSegment.h"

#include <memory>

void krBuildLevelFoliage(const krLevelBuild& build)
{
    // With a nonzero DebugFoliage setting each foliage entity is still made but never added, so
    // its unique_ptr deletes it at the end of the iteration.
    const bool debugFoliage = build.game.GetSettings().Get(u"DebugFoliage").GetInt(0) != 0;
    for (const krLevelFoliage& record : build.data.foliage)
    {
        std::unique_ptr<krMessageReceiver> foliage = MakeWorldEntity(
            WorldEntityMakers().foliage, build.game, build.layer, &build.world.params, record);
        // A null from the maker for this record is skipped.
        if (foliage && !debugFoliage) krAddLevelEntity(build.scene, std::move(foliage));
    }
}

namespace
{
// The nets register their commands and draw by their game's switches only
// when built for a game layer.
krRunningGame* NetsGame(const krLevelBuild& build)
{
    // Without a layer the nets get a null game.
    return build.layer ? &build.game : nullptr;
}

// Made, placed in the scene, then filled; null when the scene refuses it.
krCarNet* AddCarNet(const krLevelBuild& build, const std::vector<krLevelCarNode>& records,
                    const krColor* colour)
{
    auto made = std::make_unique<krCarNet>(build.data.worldBox, NetsGame(build));
    if (colour) made->Colour = *colour;
    // The net is loaded only after the scene has taken it; a refused net is already deleted, and
    // AddCarNet returns null without loading.
    krCarNet* net = krAddLevelEntity(build.scene, std::move(made));
    if (!net) return nullptr;
    net->Load(records);
    return net;
}
} // namespace

void krBuildLevelNets(const krLevelBuild& build)
{
    // The road graph reads its data only when the scene accepted it.
    if (krRoadGraph* roads = krAddLevelEntity(build.scene, std::make_unique<krRoadGraph>(NetsGame(build))))
        roads->Load(build.data.roadGraph);

    // The traffic net keeps every link; only the AI's net is cut.
    auto nets = std::make_unique<krLevelNets>();
    // Opaque red in RGBA.
    static constexpr krColor kCarNetColour{1.0f, 0.0f, 0.0f, 1.0f};
    nets->CarNet = AddCarNet(build, build.data.aiNet, &kCarNetColour);
    // A refused AI net leaves CarNet null, so there is nothing to cut.
    if (nets->CarNet) nets->CarNet->CutLinks(krCarNet::kMostCarNetLinks);
    // No colour is passed, so the traffic net keeps its default Colour.
    nets->TrafficNet = AddCarNet(build, build.data.trafficNet, nullptr);
    // When no storeLevelNets target is set, the bundle is deleted here; the nets it points to stay
    // with the scene.
    if (const auto& store = build.world.GetTargets().storeLevelNets) store(std::move(nets));
}

namespace
{
void AddAmbientSound(const krLevelBuild& build, const krLevelMarker& marker)
{
    auto sound = std::make_unique<krAmbientSound>(build.game, build.layer);
    sound->position = marker.a;
    // The marker's two points give the radii: a at (0,0,0) and b at (3,4,0) give minDistance 5 and
    // maxDistance 10.
    sound->minDistance = (marker.b - marker.a).Length();
    sound->maxDistance = 2.0f * sound->minDistance;
    sound->Load(krLevelAmbientName(marker.name));
    krAddLevelEntity(build.scene, std::move(sound));
}

krVertex DirectionOf(const krVertex& from, const krVertex& to)
{
    krVertex direction = (to - from).Normalized();
    // w is cleared after normalising so the result is a direction.
    direction.w = 0.0f;
    return direction;
}

// Each route start gets a train: the rear car, three centre cars and the
// front car, end to end from the start, the middle one with the sound.
void PlaceTrams(const krLevelBuild& build)
{
    // Index 2 is the middle centre car, the one that receives true for the last constructor
    // argument.
    static const char16_t* const kModels[5] = {u"Models\\Tram_Rear.KRM", u"Models\\Tram_Center.KRM",
                                               u"Models\\Tram_Center.KRM", u"Models\\Tram_Center.KRM",
                                               u"Models\\Tram_Front.KRM"};
    for (krTramSegment& segment : build.world.tramSegments)
    {
        // Only segments with no predecessor start a route.
        if (segment.hasPredecessor) continue;
        float offset = 0.0f;
        for (int k = 0; k < 5; ++k)
        {
            auto tram =
                std::make_unique<krTram>(build.game, build.world.GetLayer(), build.world.physicsWorld,
                                         build.world.params, krString(kModels[k]), &segment, offset, k == 2);
            // The offset grows by each car's length before the car is moved away, so the cars sit
            // end to end: lengths 10 and 12 give offsets 0, 10 and 22. A car the scene refuses
            // still moves the offset on.
            offset += tram->GetLength();
            krAddLevelEntity(build.scene, std::move(tram));
        }
    }
}
} // namespace

void krBuildLevelMarkers(const krLevelBuild& build)
{
    krWorldScene& world = build.world;
    // Tracks are collected in marker order; segments are built from all of them after the loop.
    std::vector<std::pair<krVertex, krVertex>> tramTracks;
    for (const krLevelMarker& marker : build.data.markers)
        switch (krLevelMarkerKindOf(marker.name))
        {
        case krLevelMarkerKind::Sound:
            AddAmbientSound(build, marker);
            break;
        case krLevelMarkerKind::TramTrack:
            tramTracks.emplace_back(marker.a, marker.b);
            break;
        case krLevelMarkerKind::Marker:
            world.markers.push_back(
                krWorldMarker{marker.name, marker.a, marker.b, DirectionOf(marker.a, marker.b)});
            break;
        }
    // PlaceTrams keeps pointers to these segments, so world.tramSegments must not be resized
    // afterwards.
    world.tramSegments = krBuildTramSegments(tramTracks);
    PlaceTrams(build);
}

void krBuildLevelRoutes(const krLevelBuild& build)
{
    auto made = std::make_unique<ConnectionNet>();
    // The net is loaded before the scene takes it; a refused net ends the step with no decorations
    // made.
    made->Load(build.data.decoNet);
    // Without its net no route can be followed.
    ConnectionNet* net = krAddLevelEntity(build.scene, std::move(made));
    if (!net) return;
    // The node count is what krCheckLevelRoute tests each route's node indices against.
    const int32_t nodeCount = int32_t(build.data.decoNet.size());
    for (const krLevelRoute& route : build.data.routes)
    {
        // The decoration is made before its route is checked; a rejected one is deleted at the end
        // of the iteration, after its message.
        auto deco = std::make_unique<krDecoObject>(build.game, build.layer, krLevelRouteName(route.letter),
                                                   &build.world.params);
        deco->net = net;
        deco->route = route.nodes;
        switch (krCheckLevelRoute(route, nodeCount))
        {
        case krLevelRouteCheck::TooShort:
            krConsoleHub::Printf("Too short decoroute detected");
            break;
        case krLevelRouteCheck::Broken:
            krConsoleHub::Printf("Broken decoroute detected");
            break;
        case krLevelRouteCheck::Accepted:
            krDecoObject* placed = krAddLevelEntity(build.scene, std::move(deco));
            // Only an accepted route whose object the scene took is registered with the racing
            // scene.
            if (placed && build.world.racingScene) build.world.racingScene->AddLevelObject(placed);
            break;
        }
    }
}
