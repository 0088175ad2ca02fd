/*
 * Builds the loaded level into the world. It first checks for the layer, game scene, world render
 * and engine, and may add the HUD map. It then reads the level file, stores its bounds and sizes
 * the physics space to the level box. One krLevelBuild bundle goes to each build stage in turn.
 * Once a racing scene exists, the developer's vis commands run on it and the visibility file
 * beside the level is loaded if present.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krResourceVideo.h"
#include "game/level/krLevelReader.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldScene.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krWorldRender.h"

namespace
{
// "Maps\World.KRW" gives "Maps\World.KRV".
krString VisDataFile(const krString& levelFile)
{
    const int32_t length = levelFile.Length();
    // All but the last four characters are kept whatever they are, and names shorter than four
    // give an empty base, so "ab" becomes ".KRV".
    const krString base = length < 4 ? krString() : levelFile.Substring({0, length - 4});
    return krString::Format(u"%ls.KRV", base);
}
} // namespace

void krWorldScene::BuildSceneFromLevel()
{
    krGameLayer* layer = GetLayer();
    krNetScene* scene = targets_.gameScene ? targets_.gameScene->Get() : nullptr;
    // Without a scene nothing could own what the level makes.
    if (!layer || !scene || !worldRender || !targets_.engine) return;
    const krString worldFile = targets_.worldFile ? targets_.worldFile() : krString();
    // The HUD map is added before the level is read, so it stays even when the read fails; a maker
    // that returns null adds nothing.
    if (game_.GetSettings().Get(u"HUDMapEnabled").GetInt(0) != 0)
        if (std::unique_ptr<krMessageReceiver> map =
                MakeWorldEntity(WorldEntityMakers().hudMap, game_, worldFile))
            krAddLevelEntity(*scene, std::move(map));

    const std::unique_ptr<krLevelData> data = krReadLevelFile(worldFile);
    // An unreadable or missing level leaves only what the set-up and the HUD map made.
    if (!data) return;
    krStoreLevelBox(data->worldBox, worldBounds);
    const krVertex space[2] = {data->worldBox.center, data->worldBox.halfExtents};
    physicsWorld.CreateSpace(space, 8);

    krVideo* video = GetResourceVideo(*targets_.engine);
    const krLevelBuild build{game_, *data, *this, *worldRender, layer, *scene, *video};
    // Every stage reads the same bundle, and they run in this order.
    krBuildLevelResources(build);
    krBuildLevelObjects(build);
    krBuildLevelFoliage(build);
    krBuildLevelNets(build);
    krBuildLevelMarkers(build);
    krBuildLevelRoutes(build);

    // Without a racing scene the vis commands and the visibility file are both skipped.
    if (!racingScene) return;
    if (targets_.visCommands) targets_.visCommands(*racingScene);
    const krString visFile = VisDataFile(worldFile);
    if (FileExists(visFile)) racingScene->LoadVisData(visFile.CStr());
}
