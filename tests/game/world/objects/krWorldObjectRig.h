#pragma once
// World objects built by hand for their tests: a world render with one vertex
// pool of two materials, a mesh of one variant whose detail levels each hold
// one node drawing item (level) of material 0 in normal passes and of
// material 1 in shadow passes, the batch set sized to it, and objects placed
// on the mesh in a scene of their own, made for the rig's game.
#include "engine/core/config/krPropertyTable.h"
#include "engine/net/krNetScene.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/vis/krVisGrid.h"
#include "tests/support/krGameWorldMakers.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

inline krPropertyTable
ObjectParameters(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    krPropertyTable table;
    for (const auto& [name, value] : entries)
        table.Set(krString(name), krString(value));
    return table;
}

struct WorldObjectRig
{
    explicit WorldObjectRig(int32_t levels = 1, krRunningGame& game = NoRunningGame())
        : game(game), render(nullptr, &params, nullptr)
    {
        krWorldVertexPool& pool = render.vertexPools.emplace_back();
        pool.materials.resize(2);
        krWorldMesh& mesh = render.meshes.emplace_back();
        mesh.boundsHalfSize = {1.0f, 1.0f, 1.0f, 0.0f};
        mesh.variants.resize(1);
        for (int32_t level = 0; level < levels; ++level)
        {
            krWorldMeshNode& node = mesh.variants[0].emplace_back().emplace_back();
            node.drawLists[0].push_back({level, 0, 0, 0, 0, 3});
            node.drawLists[1].push_back({level, 0, 1, 0, 0, 3});
        }
        for (krWorldDetailLevel& level : mesh.variants[0])
            for (std::vector<krWorldDrawEntry>& list : level[0].drawLists)
                pool.materials[size_t(list[0].materialIndex)].drawItems.push_back(&list[0]);
        render.BuildBatchSet(grid);
        render.currentGrid = &grid;
    }
    WorldObjectRig(const WorldObjectRig&) = delete;
    WorldObjectRig& operator=(const WorldObjectRig&) = delete;

    // An object at z on the mesh, the scene's; its parameters read.
    template <class T = krWorldObject> T* Place(float z, const krPropertyTable& parameters = {})
    {
        transforms.push_back(krMatrix34::Identity);
        transforms.back().m[2][3] = z;
        std::unique_ptr<T> objectOwned;
        if constexpr (std::is_constructible_v<T, krRunningGame&>)
            objectOwned = std::make_unique<T>(game);
        else
            objectOwned = std::make_unique<T>();
        T* object = objectOwned.get();
        object->game = &game;
        object->worldRender = &render;
        object->transform = &transforms.back();
        object->mesh = &render.meshes[0];
        object->boundsCentre = {0.0f, 0.0f, z, 0.0f};
        object->boundsHalfSize = {1.0f, 1.0f, 1.0f, 0.0f};
        object->ReadParameters(parameters);
        scene.AddEntity(std::move(objectOwned));
        return object;
    }

    // The transforms submitted to batch (material, item).
    const std::vector<const krMatrix34*>& Batch(int32_t material, int32_t item) const
    {
        return grid.columns[0].rows[uint32_t(material)][uint32_t(item)].transforms;
    }

    krRunningGame& game;
    krShaderParams params;
    krWorldRender render;
    krVisGrid grid;
    std::deque<krMatrix34> transforms;
    krNetScene scene;
};

// A camera looking down +z over a wide field.
inline krCamera WideCamera(const krVertex& position = {})
{
    krCamera camera;
    camera.position = position;
    camera.orientation = krQuaternion{0.0f, 1.0f, 0.0f, 0.0f};
    camera.SetFov(2.5f);
    const int32_t viewport[4] = {0, 0, 100, 100};
    camera.SetViewport(viewport);
    camera.SetFarClip(100000.0f);
    camera.Update();
    return camera;
}
