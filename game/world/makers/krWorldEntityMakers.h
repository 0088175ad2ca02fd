#pragma once
// What the world makes of subsystems on higher rungs of the game: the HUD and
// its map, the lighting and environment renderers, foliage, effects and the
// light plug-ins of world objects. Those rungs register their makers at
// start-up; a maker left empty makes nothing, so a world built without them
// simply lacks those entities. What a maker makes is handed to the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

class krGameLayer;
class krMessageReceiver;
class krPropertyTable;
class krRunningGame;
class krScene;
class krShaderParams;
class krString;
class krWorldObjectPlugin;
class krWorldScene;
struct krLevelFoliage;
struct krMatrix34;
struct krVertex;

struct krWorldEntityMakers
{
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game)> hud;
    // The map of the level read from levelFile.
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, const krString& levelFile)> hudMap;
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, krGameLayer* layer,
                                                     krShaderParams* params)>
        renderUtils;
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, krShaderParams* params)> alphaBlend;
    // The deferred renderer of the world, listing the lights of scene.
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, krWorldScene* world,
                                                     krScene* scene)>
        lighting;
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, krGameLayer* layer,
                                                     krShaderParams* params)>
        reflection;
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, krGameLayer* layer,
                                                     krShaderParams* params, const krLevelFoliage& record)>
        foliage;
    // An effect read from its file.
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, const krString& fileName,
                                                     bool loadFlag)>
        effect;
    // The effect a world object or a destroyable object's piece carries: read
    // from the file, offset by the table's "OffsetX", "OffsetY" and "OffsetZ",
    // or by offset when one is given.
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, const krString& fileName,
                                                     const krPropertyTable& table, const krMatrix34* offset)>
        attachedEffect;
    // The explosion of the named effect at the point; the two ids
    // (what was struck, what caused it) are not kept.
    std::function<std::unique_ptr<krMessageReceiver>(krRunningGame& game, const krVertex& position,
                                                     int32_t struckId, int32_t causeId,
                                                     const krString& effectName)>
        explosion;
    // The world objects' "StreetLight" and "TrafficLight" plug-ins.
    std::function<krWorldObjectPlugin*(krRunningGame& game)> streetLight;
    std::function<krWorldObjectPlugin*(krRunningGame& game)> trafficLight;
};

krWorldEntityMakers& WorldEntityMakers();

// The maker's entity, or null when the maker is empty.
template <class... Args>
std::unique_ptr<krMessageReceiver>
MakeWorldEntity(const std::function<std::unique_ptr<krMessageReceiver>(Args...)>& maker,
                std::type_identity_t<Args>... args)
{
    return maker ? maker(args...) : nullptr;
}
