/*
 * Runs the world scene. It builds its shader parameter block and creates the racing scene and the
 * level's render entities inside the game scene. Queries go through RunQuery, which points the
 * world render at the query's grid and forwards to the racing scene. A camera render runs Collect,
 * which fills the main visible set and the instance buffer. RenderPasses then sends one render
 * message per pass to the visible entities and the racing scene's plain list, and FinishFrame
 * releases the buffer.
 */
#include "game/world/krWorldScene.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/world/krCameraConstants.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldGeometry.h"
#include "game/world/krWorldParams.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krWorldRender.h"

#include <memory>
#include <utility>

namespace
{
// Describes one parameter of the block: its name, its value type and a flag that is passed through
// to AddParam.
struct krWorldParam
{
    const char16_t* name;
    int32_t type;
    bool local;
};

// The block's parameters in the order they are made. The camera values are
// kept as copies, so a pass never leaves a pointer to its own stack behind.
constexpr krWorldParam kWorldParams[] = {
    {u"World", krShaderParamMatrix, false},     {u"PrevWorld", krShaderParamMatrix, false},
    {u"View", krShaderParamMatrix, false},      {u"Proj", krShaderParamMatrix, false},
    {u"ViewProj", krShaderParamMatrix, false},  {u"CamPos", krShaderParamMatrix, true},
    {u"ViewPos", krShaderParamMatrix, true},    {u"ViewRot", krShaderParamMatrix, true},
    {u"InvViewRot", krShaderParamMatrix, true}, {u"DeformCount", krShaderParamFloat, true},
};

// The entry stays null unless FindById fills it.
krShaderParamEntry* OwnEntry(const krShaderParams& params, const char16_t* name)
{
    krShaderParamEntry* entry = nullptr;
    params.FindById(krShaderParams::IdOf(krString(name)), &entry);
    return entry;
}
} // namespace

krWorldScene::krWorldScene(krRunningGame& game, krGameLayer* layer, bool noRender,
                           const krWorldStepTargets& targets)
    : krWorldStepper(game, layer, targets), game_(game), noRender_(noRender)
{
    for (const krWorldParam& param : kWorldParams)
        params.AddParam(krString(param.name), param.type, param.local, param.type != krShaderParamFloat);
    params.SetFloat(krShaderParams::IdOf(krString(u"DeformCount")), 0.0f);
    // The entries are filled by position, so this order must match the fields of
    // krWorldParamEntries, which has no field for DeformCount.
    paramEntries = {
        OwnEntry(params, u"World"),   OwnEntry(params, u"PrevWorld"), OwnEntry(params, u"View"),
        OwnEntry(params, u"Proj"),    OwnEntry(params, u"ViewProj"),  OwnEntry(params, u"CamPos"),
        OwnEntry(params, u"ViewPos"), OwnEntry(params, u"ViewRot"),   OwnEntry(params, u"InvViewRot")};
    if (noRender) return;
    const uint32_t tex1 = params.AddParam(krString(u"Tex1"), krShaderParamTexture, false, true);
    krVideo* video = targets.engine ? targets.engine->GetVideo() : nullptr;
    // Without a video device, Tex1 is added but gets no texture.
    if (video) params.SetTexture(tex1, video->LoadTexture(krString(u"Shiny.KRT")));
}

krWorldScene::~krWorldScene()
{
    // The racing scene, the world render, the HUD and the renderers are
    // entities of the game scene and go with it.
    markers.clear();
    tramSegments.clear();
    // Ahead of the members and the base scene.
    worldGeometry.reset();
}

void krWorldScene::CreateScene(bool noRender)
{
    krGameLayer* layer = GetLayer();
    // The racing scene is made first. If no game scene takes it below, it is destroyed on return
    // and racingScene stays unset.
    auto racing = std::make_unique<krRacingScene>(
        layer, krRacingSceneLinks{targets_.engine, targets_.trafficNet, this, targets_.carNet,
                                  targets_.playerCamera, targets_.viewProbe, &game_.GetSettings()});
    krWorldStepper::CreateScene(noRender);
    krNetScene* gameScene = targets_.gameScene ? targets_.gameScene->Get() : nullptr;
    // Without a game scene nobody would own the world's entities.
    if (!gameScene) return;
    krNetScene& scene = *gameScene;
    // The raw pointer is taken before the move hands ownership to the scene.
    racingScene = racing.get();
    scene.AddListener(racingScene);
    scene.AddEntity(std::move(racing));
    // With noRender set, the world render gets no video device.
    krVideo* video = !noRender && targets_.engine ? targets_.engine->GetVideo() : nullptr;
    worldRender = krAddLevelEntity(scene, std::make_unique<krWorldRender>(layer, &params, video));
    const krWorldEntityMakers& makers = WorldEntityMakers();
    // The HUD is made even without rendering, while the four renderers below are made only with
    // it.
    hud = krAddLevelEntity(scene, MakeWorldEntity(makers.hud, game_));
    if (noRender) return;
    krAddLevelEntity(scene, MakeWorldEntity(makers.renderUtils, game_, layer, &params));
    krAddLevelEntity(scene, MakeWorldEntity(makers.alphaBlend, game_, &params));
    krAddLevelEntity(scene, MakeWorldEntity(makers.lighting, game_, this, &scene));
    krAddLevelEntity(scene, MakeWorldEntity(makers.reflection, game_, layer, &params));
}

template <class Forward> void krWorldScene::RunQuery(krVisibleSet* set, Forward forward)
{
    krVisGrid* const grid = set ? &set->grid : nullptr;
    // Points the world render at the query's grid, or at none, and remembers the old grid.
    // Restoring it afterwards leaves an enclosing pass's grid in place.
    krVisGrid* saved = worldRender ? std::exchange(worldRender->currentGrid, grid) : nullptr;
    if (worldRender)
    {
        worldRender->ClearBatches();
        worldRender->EnsureBatchSet();
    }
    if (racingScene) forward(*racingScene);
    if (worldRender) worldRender->currentGrid = saved;
}

void krWorldScene::Query(krCamera* camera, const int32_t[2], krVisibleSet* set,
                         std::vector<krMessageReceiver*>* candidates, bool append)
{
    RunQuery(set, [&](krRacingScene& racing)
             { racing.QueryCandidates(camera, kQueryPair, 0, set, candidates, append); });
}

void krWorldScene::QueryView(krCamera* camera, const int32_t[2], int32_t key, krVisibleSet* set)
{
    RunQuery(set,
             [&](krRacingScene& racing)
             {
                 // An active vis node selects the node-based query; otherwise the camera alone
                 // drives it.
                 if (activeVisNode)
                     racing.QueryWithVisNode(camera, kQueryPair, key, set, activeVisNode);
                 else
                     racing.QueryWithCamera(camera, kQueryPair, key, set);
             });
}

void krWorldScene::QueryViewWithoutVisData(krCamera* camera, int32_t key, krVisibleSet* set)
{
    const int32_t allPasses[2] = {0, 32};
    if (!racingScene)
    {
        QueryView(camera, allPasses, key, set);
        return;
    }
    // Visibility is switched off only for this query: a saved 1 becomes 0 and then 1 again.
    const uint8_t saved = std::exchange(racingScene->visibilityEnabled, uint8_t(0));
    QueryView(camera, allPasses, key, set);
    racingScene->visibilityEnabled = saved;
}

void krWorldScene::QueryMarked(krCamera* camera, const int32_t[2], krVisibleSet* set,
                               std::vector<krMessageReceiver*>* candidates, std::vector<int32_t>* marks,
                               int32_t markValue, int32_t extra, bool mark, bool append)
{
    RunQuery(set,
             [&](krRacingScene& racing)
             {
                 racing.QueryCandidatesMarked(camera, kQueryPair, set, candidates, marks, markValue, extra,
                                              mark, append);
             });
}

void krWorldScene::Collect(krCamera* camera)
{
    const int32_t allPasses[2] = {0, 32};
    // Queries passes 0 to 31 into the main set with key 0, before the instance buffer is filled
    // from its grid.
    QueryView(camera, allPasses, 0, &mainVisibleSet);
    if (!worldRender) return;
    if (camera) worldRender->SetCameraParameters(*camera);
    worldRender->FillInstanceBuffer(&mainVisibleSet.grid);
}

void krWorldScene::FinishFrame(krCamera*)
{
    // Releases the buffer that Collect filled, so RenderCamera must run Collect, then the passes,
    // then this.
    if (worldRender) worldRender->ReleaseInstanceBuffer(&mainVisibleSet.grid);
}

void krWorldScene::RenderCamera(krCamera* camera, const int32_t passRange[2], krVisibleSet* set)
{
    Collect(camera);
    RenderPasses(camera, passRange, set);
    FinishFrame(camera);
}

void krWorldScene::RenderPasses(krCamera* camera, const int32_t passRange[2], krVisibleSet* set)
{
    // passRange holds the first pass and a count: {3, 2} renders passes 3 and 4. The sum is taken
    // in 64 bits so a large count cannot overflow.
    const int64_t end = int64_t(passRange[0]) + int64_t(passRange[1]);
    for (int64_t pass = passRange[0]; pass < end; ++pass)
    {
        krRenderContext payload{};
        payload.camera = camera;
        payload.pass = int32_t(pass);
        // Only the low five bits choose the bit, which keeps the shift in range: pass 35 gives bit
        // 3.
        payload.passBit = 1u << (uint32_t(pass) & 31u);
        RenderVisibleSet(payload, set);
    }
}

void krWorldScene::RenderVisibleSet(krRenderContext& payload, krVisibleSet* set)
{
    krCamera* camera = payload.camera;
    krVisibleSet* savedSet = currentVisibleSet;
    // The set and grid are saved so that a nested render gets back the outer ones.
    krVisGrid* savedGrid = worldRender ? worldRender->currentGrid : nullptr;
    if (camera)
    {
        currentVisibleSet = set;
        if (worldRender) worldRender->currentGrid = set ? &set->grid : nullptr;
        // The constants are pushed here and popped at the end, and only when there is a camera.
        PushCameraConstants(params, krCameraConstants::From(*camera));
        if (worldRender && set)
        {
            const krWorldDrawRequest request{camera, &params, payload.passBit, payload.style, payload.pass};
            // The instance buffer is filled for this set's grid only around its draw.
            worldRender->FillInstanceBuffer(&set->grid);
            worldRender->DrawBatches(request, &set->grid);
            worldRender->ReleaseInstanceBuffer(&set->grid);
        }
    }
    const auto send = [&payload](krMessageReceiver* entity)
    {
        // A null entity is reported and skipped, and the others still get the message.
        if (!entity)
        {
            krConsoleHub::Printf("Invalid entity in scene");
            return;
        }
        entity->HandleMessage(krRender::ClassId, &payload, int32_t(sizeof(payload)), 0, 0);
    };
    if (set)
    {
        for (krMessageReceiver* entity : set->visible)
            send(entity);
        for (const krVisibleGroup& group : set->groups)
        {
            // Each group's entity gets the render message with that group's sub-items.
            payload.subItems = group.subItems;
            send(group.entity);
        }
    }
    // The racing scene's plain list gets every pass, with or without a set.
    if (racingScene)
        for (krMessageReceiver* entity : racingScene->plainRender)
            send(entity);
    // Without a camera nothing was pushed or swapped, so there is nothing to restore.
    if (!camera) return;
    if (worldRender) worldRender->currentGrid = savedGrid;
    PopCameraConstants(params);
    currentVisibleSet = savedSet;
}

void krWorldScene::SizeVisGrid(krVisGrid* grid)
{
    if (!grid) return;
    // Without a world render, the grid gets no columns.
    if (worldRender)
        worldRender->BuildBatchSet(*grid);
    else
        grid->columns.Resize(0);
    grid->layer = GetLayer();
}
