#pragma once
// Stand-in for the game layer's side that level loading drives, until the game
// layer is built: the fields and operations the game context uses, under the
// game layer's own names. Its world is the world stand-in; LoadStep builds
// nothing; Update, LoadStep and Restart tell the watcher. A world step runs
// the replay's share of the world step and tells the watcher "Step" where the
// step's update is sent. Delete with
// krGameLayerStandIn when krGameLayer lands.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krListenerList.h"
#include "game/root/krGameLayerStandIn.h"
#include "game/world/krWorldSceneStandIn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class krEntityCamera;
class krGameContext;
class krNetScene;

// One local player of the layer.
struct krPlayerSlot
{
    krEntityCamera* camera = nullptr;
    int32_t car = 0;
    int32_t driver = 0;
    // Written by the driver binding.
    int32_t words[2] = {};
};

class krGameLayer : public krGameLayerStandIn
{
public:
    krGameLayer(krGameContext* context, const krString& worldFile, const krString& missionPath,
                bool fastLoad);

    void Update(float dt) override;
    // Builds the level at once; the load progress, 1.
    float LoadStep();
    bool IsLoaded() const { return Loaded; }
    // Resets the level in place.
    void Restart();
    // One fixed world step.
    void Step(float stepLength);

    krGameContext* Context;
    krString MissionName;
    krString WorldFile;
    std::vector<krString> LoadedMissions;
    bool Loaded = false;
    // The context's session scene.
    krNetScene* Scene = nullptr;
    // Entities that handle krTriggerPreCache.
    krListenerList PreCacheListeners;
    std::unique_ptr<krWorldScene> World;
    krShaderParams* WorldParams = nullptr;
    std::vector<krPlayerSlot> PlayerSlots;
};

// Hears "Update" and "Step" (with their time steps), "LoadStep" and "Restart" (with 0). An
// empty watcher (the default) hears nothing.
using krGameLayerWatcher = std::function<void(std::string_view call, float dt)>;
void SetGameLayerWatcher(krGameLayerWatcher watcher);
