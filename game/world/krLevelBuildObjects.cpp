#include "engine/core/config/krPropertyTable.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/physics/geometry/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldGeometry.h"
#include "game/world/krWorldScene.h"
#include "game/world/level/krLevelRules.h"
#include "game/world/objects/krWorldObjectAnimatorStandIn.h"
#include "game/world/objects/krWorldObjectStandIn.h"
#include "game/world/objects/krWorldRenderStandIn.h"

#include <memory>

namespace
{
krPropertyTable PropertiesOf(const krLevelProperties& properties)
{
    krPropertyTable table;
    for (const krLevelProperty& property : properties)
        table.Set(property.name, property.value);
    return table;
}

// Each instance learns its place among all instances of its sub-mesh.
std::unique_ptr<krWorldPlacedObject> MakePlacedObject(krWorldRender& render, const krLevelMeshNode& source,
                                                      std::vector<std::unique_ptr<krWorldInstance>>& owned)
{
    auto object = std::make_unique<krWorldPlacedObject>();
    object->box = source.box;
    object->name = source.name;
    object->properties = PropertiesOf(source.properties);
    render.matrices.push_back(source.transform);
    object->transform = &render.matrices.back();
    for (size_t list = 0; list < 2; ++list)
        for (const krLevelDrawEntry& entry : source.entries[list])
        {
            std::vector<krWorldInstance*>& instances =
                render.meshes[size_t(entry.pool)].subMeshes[size_t(entry.material)].instances;
            auto instance = std::make_unique<krWorldInstance>(krWorldInstance{
                int32_t(instances.size()), entry.pool, entry.material, entry.vertexOffset, entry.firstIndex,
                entry.indexCount});
            instances.push_back(instance.get());
            object->instances[list].push_back(instance.get());
            owned.push_back(std::move(instance));
        }
    return object;
}

std::unique_ptr<krWorldRegion> MakeRegion(krWorldRender& render, const krLevelWorldMesh& source)
{
    auto region = std::make_unique<krWorldRegion>();
    krStoreLevelBox(source.box, region->bounds);
    region->objects.resize(source.variants.size());
    for (size_t v = 0; v < source.variants.size(); ++v)
    {
        const krLevelVariant& variant = source.variants[v];
        region->objects[v].resize(variant.levels.size());
        for (size_t c = 0; c < variant.levels.size(); ++c)
            for (const krLevelMeshNode& node : variant.levels[c].nodes)
                region->objects[v][c].push_back(MakePlacedObject(render, node, region->instances));
    }
    return region;
}

void FillCollision(krWorldRegion& region, const krLevelWorldMesh& source)
{
    krTriMeshData& data = *region.triangles;
    data.GetVertices() = source.vertices;
    data.GetIndices().resize(source.triangles.size());
    for (size_t t = 0; t < source.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            data.GetIndices()[t].index[k] = source.triangles[t][size_t(k)];
    if (!source.triangles.empty()) data.Build();
}

// An "Animated" node gets an animator with its commands "R0", "R1", ... up to
// the first missing number; a command that does not parse is left out.
void AddAnimator(const krLevelBuild& build, krWorldObjectBase* object, const krPropertyTable& properties)
{
    if (!properties.Has(krString(u"Animated"))) return;
    auto* animator = new krWorldObjectAnimator(object);
    for (int32_t n = 0;; ++n)
    {
        const krString name = krString::Format(u"R%d", n);
        if (!properties.Has(name)) break;
        animator->AddCommand(properties.GetByName(name).GetValue());
    }
    krAddLevelEntity(build.scene, animator);
}

krWorldObjectBase* MakeNode(const krLevelBuild& build, const krLevelNode& source, size_t index)
{
    krWorldRender& render = build.render;
    krWorldObjectBase* object = krWorldScene::CreateWorldObject(source.classId);
    if (!object) object = new krWorldObject();
    if (source.parent != -1) object->parent = render.nodes[size_t(source.parent)];
    object->transform = &render.matrices[size_t(source.matrixIndex)];
    object->matrixIndex = source.matrixIndex;
    krWorldRegion* region = render.regions[size_t(source.mesh)].get();
    object->region = region;
    const krLevelWorldMesh& mesh = build.data.meshes[size_t(source.mesh)];
    object->worldBox = krLevelNodeBox(mesh.box, source.transform);
    render.nodes[index] = object;
    const krPropertyTable properties = PropertiesOf(source.properties);
    object->ReadParameters(properties);
    krAddLevelEntity(build.scene, object);
    if (index == 0 && build.world.racingScene) build.world.racingScene->baseEntityId = object->GetEntityId();
    AddAnimator(build, object, properties);
    return object;
}

void AddCollision(const krLevelBuild& build, krWorldObjectBase& object)
{
    krWorldRegion& region = *object.region;
    if (region.triangles->GetIndices().empty()) return;
    auto geometry = std::make_unique<krTriMeshGeometry>(region.triangles);
    geometry->SetCategoryBits(1);
    geometry->SetCollideBits(0);
    geometry->receiver = &object;
    geometry->SetTransform(*object.transform);
    geometry->SetStatic();
    build.world.physicsWorld.AddGeometry(geometry.get());
    object.geometry = std::move(geometry);
    object.InitCollision();
}
} // namespace

void krStoreLevelBox(const krBox& box, float bounds[8])
{
    const krVertex* parts[2] = {&box.center, &box.halfExtents};
    for (int i = 0; i < 2; ++i)
    {
        bounds[4 * i + 0] = parts[i]->x;
        bounds[4 * i + 1] = parts[i]->y;
        bounds[4 * i + 2] = parts[i]->z;
        bounds[4 * i + 3] = parts[i]->w;
    }
}

void krBuildLevelObjects(const krLevelBuild& build)
{
    const krLevelData& data = build.data;
    krWorldRender& render = build.render;
    // Nodes and placed objects point into the matrix table, so it is sized once.
    size_t placed = 0;
    for (const krLevelWorldMesh& mesh : data.meshes)
        for (const krLevelVariant& variant : mesh.variants)
            for (const krLevelDetailLevel& level : variant.levels)
                placed += level.nodes.size();
    render.matrices.reserve(data.matrices.size() + placed);
    render.matrices = data.matrices;
    render.regions.clear();
    for (const krLevelWorldMesh& mesh : data.meshes)
        render.regions.push_back(MakeRegion(render, mesh));

    render.nodes.assign(data.nodes.size(), nullptr);
    for (size_t i = 0; i < data.nodes.size(); ++i)
        MakeNode(build, data.nodes[i], i);
    for (krWorldObjectBase* node : render.nodes)
        node->OnLevelLoaded();

    for (size_t i = 0; i < data.meshes.size(); ++i)
        FillCollision(*render.regions[i], data.meshes[i]);
    const krWorldStepTargets& targets = build.world.GetTargets();
    auto* geometry = new krWorldGeometry(build.layer, render, targets.engine ? targets.engine->GetVideo() : nullptr,
                                         targets.isPlayerCamera);
    build.world.worldGeometry = geometry;
    for (krWorldObjectBase* node : render.nodes)
        AddCollision(build, *node);
    krRacingScene* racing = build.world.racingScene;
    if (racing) racing->EntityAdded(geometry);
    build.world.SizeVisGrid(&build.world.mainVisibleSet.grid);
    CurrentVisGrid = &build.world.mainVisibleSet.grid;
    if (racing)
        for (krWorldObjectBase* node : render.nodes)
            racing->AddLevelObject(node);
}
