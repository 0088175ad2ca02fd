#pragma once
// The world build from a checked level: each step walks its sections of the
// level data in file order and makes what they describe. The data was checked
// whole by the reader, so no step tests an index or a size again.
#include "engine/core/scene/krScene.h"
#include "game/level/krLevelData.h"

#include <memory>

class krGameLayer;
class krRunningGame;
class krNetScene;
class krVideo;
class krWorldRender;
class krWorldScene;

struct krLevelBuild
{
    // The game everything the level makes belongs to.
    krRunningGame& game;
    const krLevelData& data;
    krWorldScene& world;
    krWorldRender& render;
    krGameLayer* layer;
    // The game scene that owns every entity made.
    krNetScene& scene;
    // The device the resources come from.
    krVideo& video;
};

// Textures, constant pool, vertex pools with their shaders and buffers, and the
// pixel, vertex and index data.
void krBuildLevelResources(const krLevelBuild& build);
// Meshes with their draw items, the level objects, their static collision, the
// world geometry and the visibility registrations.
void krBuildLevelObjects(const krLevelBuild& build);
// Foliage layers.
void krBuildLevelFoliage(const krLevelBuild& build);
// Road graph and both car nets.
void krBuildLevelNets(const krLevelBuild& build);
// Markers, ambient sounds, tram tracks and the trams on them.
void krBuildLevelMarkers(const krLevelBuild& build);
// Decoration net and routes.
void krBuildLevelRoutes(const krLevelBuild& build);

// Centre and half extents, w included, as the world's records keep boxes.
void krStoreLevelBox(const krBox& box, float bounds[8]);

// The scene owns the entity when it takes it; a refused one is deleted (null).
template <class T> T* krAddLevelEntity(krScene& scene, std::unique_ptr<T> entity)
{
    T* added = entity.get();
    return scene.AddEntity(std::move(entity)) != 0 ? added : nullptr;
}
