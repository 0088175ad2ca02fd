/*
 * Turns the level's matrices, meshes and nodes into the world render's transforms, meshes,
 * per-material draw item lists and objects, then fills collision triangles, makes the world
 * geometry and registers everything with the racing scene. Draw items and objects hold pointers
 * into render.transforms and render.meshes, so both are filled completely before anything points
 * into them and must not grow later. Objects are made in node order into slots that stay null
 * until made, so a parent index reads whatever that slot holds at the time. Collision triangles
 * are filled after the objects exist and before AddCollision reads them.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldGeometry.h"
#include "game/world/krWorldScene.h"
#include "game/level/krLevelRules.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/objects/krWorldObjectAnimator.h"
#include "game/world/objects/krWorldRender.h"

#include <memory>

namespace
{
// Each level property becomes one name/value entry of the table, in file order.
krPropertyTable PropertiesOf(const krLevelProperties& properties)
{
    krPropertyTable table;
    for (const krLevelProperty& property : properties)
        table.Set(property.name, property.value);
    return table;
}

krWorldMeshNode MakeMeshNode(const krLevelMeshNode& source)
{
    krWorldMeshNode node;
    node.localTransform = source.transform;
    node.boxCentre = source.box.center;
    node.boxHalfSize = source.box.halfExtents;
    node.name = source.name;
    node.parameters = PropertiesOf(source.properties);
    // A node has two draw lists, copied entry by entry in their order; the item index is left for
    // ListDrawItems.
    for (size_t list = 0; list < 2; ++list)
        for (const krLevelDrawEntry& entry : source.entries[list])
            node.drawLists[list].push_back(krWorldDrawEntry{entry.position, entry.pool, entry.material,
                                                            entry.vertexOffset, entry.firstIndex,
                                                            entry.indexCount});
    return node;
}

krWorldMesh MakeMesh(const krLevelWorldMesh& source)
{
    krWorldMesh mesh;
    mesh.boundsCentre = source.box.center;
    mesh.boundsHalfSize = source.box.halfExtents;
    // The mesh mirrors the source's nesting: one entry per variant, per detail level of it, and
    // per node of that level.
    mesh.variants.resize(source.variants.size());
    for (size_t v = 0; v < source.variants.size(); ++v)
    {
        const krLevelVariant& variant = source.variants[v];
        mesh.variants[v].resize(variant.levels.size());
        for (size_t level = 0; level < variant.levels.size(); ++level)
            for (const krLevelMeshNode& node : variant.levels[level].nodes)
                mesh.variants[v][level].push_back(MakeMeshNode(node));
    }
    return mesh;
}

// Every draw entry joins its material's items in load order, which gives it
// its item index; the meshes are complete, so the entries stay where they are.
void ListDrawItems(krWorldRender& render)
{
    for (krWorldMesh& mesh : render.meshes)
        for (krWorldMeshVariant& variant : mesh.variants)
            for (krWorldDetailLevel& level : variant)
                for (krWorldMeshNode& node : level)
                    for (std::vector<krWorldDrawEntry>& list : node.drawLists)
                        for (krWorldDrawEntry& entry : list)
                        {
                            std::vector<krWorldDrawEntry*>& items =
                                render.vertexPools[size_t(entry.poolIndex)]
                                    .materials[size_t(entry.materialIndex)]
                                    .drawItems;
                            // The entry's item index is its position in its material's list: three
                            // entries sharing a pool and material get 0, 1 and 2 in walk order.
                            entry.itemIndex = int32_t(items.size());
                            items.push_back(&entry);
                        }
}

void FillCollision(krWorldMesh& mesh, const krLevelWorldMesh& source)
{
    // Each mesh is expected to carry a triangle data object already; it is dereferenced without a
    // check.
    krTriMeshData& data = *mesh.triangles;
    data.GetVertices() = source.vertices;
    data.GetIndices().resize(source.triangles.size());
    for (size_t t = 0; t < source.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            data.GetIndices()[t].index[k] = source.triangles[t][size_t(k)];
    // A mesh without triangles is not built and keeps no indices, so AddCollision skips its
    // objects.
    if (!source.triangles.empty()) data.Build();
}

// An "Animated" node gets an animator with its steps "R0", "R1", ... up to
// the first missing number; a line that is no step is left out.
void AddAnimator(const krLevelBuild& build, krWorldObjectBase* object, const krPropertyTable& properties)
{
    // Only the presence of "Animated" matters; its value is not read.
    if (!properties.Has(krString(u"Animated"))) return;
    auto animator = std::make_unique<krWorldObjectAnimator>(object);
    // Properties R0, R1 and R3 give two steps: the search stops at the missing R2.
    for (int32_t n = 0;; ++n)
    {
        const krString name = krString::Format(u"R%d", n);
        if (!properties.Has(name)) break;
        animator->AddStep(properties.GetByName(name).GetValue());
    }
    // An animator is added even when it found no steps.
    krAddLevelEntity(build.scene, std::move(animator));
}

krWorldObjectBase* MakeObject(const krLevelBuild& build, const krLevelNode& source, size_t index)
{
    krWorldRender& render = build.render;
    std::unique_ptr<krWorldObjectBase> made =
        krWorldScene::CreateWorldObject(build.game, source.classId, &build.world.params);
    // A class id the world cannot make yields a plain krWorldObject.
    if (!made) made = std::make_unique<krWorldObject>();
    krWorldObjectBase* object = made.get();
    // A parent index of -1 marks a root; otherwise the parent comes from its slot, null if that
    // node is not made yet or was refused.
    if (source.parent != -1) object->parentObject = render.objects[size_t(source.parent)];
    object->worldRender = &render;
    object->game = &build.game;
    object->transform = &render.transforms[size_t(source.matrixIndex)];
    object->mesh = &render.meshes[size_t(source.mesh)];
    // The node's bounds are its mesh's level box taken through the node's transform.
    const krBox bounds = krLevelNodeBox(build.data.meshes[size_t(source.mesh)].box, source.transform);
    object->boundsCentre = bounds.center;
    object->boundsHalfSize = bounds.halfExtents;
    const krPropertyTable properties = PropertiesOf(source.properties);
    // Parameters are read while the object is still owned here, before the scene takes it.
    object->ReadParameters(properties);
    // A refused object is gone: the list keeps no pointer to it.
    if (!krAddLevelEntity(build.scene, std::move(made))) return nullptr;
    render.objects[index] = object;
    // The first node's entity id, when the scene took it, becomes the racing scene's base id.
    if (index == 0 && build.world.racingScene) build.world.racingScene->baseEntityId = object->GetEntityId();
    // The animator is added only after its object is in the scene and in its slot.
    AddAnimator(build, object, properties);
    return object;
}

void AddCollision(const krLevelBuild& build, krWorldObjectBase& object)
{
    krTriMeshData* triangles = object.mesh->triangles;
    if (triangles->GetIndices().empty()) return;
    krTriMeshGeometry& geometry = object.collisionGeometry;
    geometry.SetData(triangles);
    geometry.SetCategoryBits(krCollisionCategory::kWorld);
    // The geometry is in the world category but collides with no category itself.
    geometry.SetCollideBits(0);
    geometry.receiver = &object;
    // The transform is set once, then the geometry is marked static and added to the physics
    // world.
    geometry.SetTransform(*object.transform);
    geometry.SetStatic();
    build.world.physicsWorld.AddGeometry(&geometry);
    object.InitCollision();
}
} // namespace

void krStoreLevelBox(const krBox& box, float bounds[8])
{
    // Centre first, then half extents: bounds[0..3] take the centre's x, y, z, w and bounds[4..7]
    // the half extents'.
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
    // Transforms are copied before any object takes a pointer into them.
    render.transforms.assign(data.matrices.begin(), data.matrices.end());
    render.meshes.clear();
    render.meshes.reserve(data.meshes.size());
    for (const krLevelWorldMesh& mesh : data.meshes)
        render.meshes.push_back(MakeMesh(mesh));
    ListDrawItems(render);

    // One slot per node, null until its object is made and accepted.
    render.objects.assign(data.nodes.size(), nullptr);
    for (size_t i = 0; i < data.nodes.size(); ++i)
        MakeObject(build, data.nodes[i], i);
    // OnLevelLoaded runs only after every object exists, so each sees the full list.
    for (krWorldObjectBase* object : render.objects)
        if (object) object->OnLevelLoaded();

    for (size_t i = 0; i < data.meshes.size(); ++i)
        FillCollision(render.meshes[i], data.meshes[i]);
    const krWorldStepTargets& targets = build.world.GetTargets();
    // Without an engine target the geometry gets a null video device.
    build.world.worldGeometry = std::make_unique<krWorldGeometry>(
        build.game, build.layer, render, targets.engine ? targets.engine->GetVideo() : nullptr,
        targets.isPlayerCamera);
    krWorldGeometry* geometry = build.world.worldGeometry.get();
    for (krWorldObjectBase* object : render.objects)
        if (object) AddCollision(build, *object);
    krRacingScene* racing = build.world.racingScene;
    // The racing scene learns of the world geometry before the visibility grid is sized.
    if (racing) racing->EntityAdded(geometry);
    build.world.SizeVisGrid(&build.world.mainVisibleSet.grid);
    // The grid is sized first, then made the render's current grid.
    render.currentGrid = &build.world.mainVisibleSet.grid;
    if (racing)
        for (krWorldObjectBase* object : render.objects)
            if (object) racing->AddLevelObject(object);
}
