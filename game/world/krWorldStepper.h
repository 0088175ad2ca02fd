#pragma once
// The part of the loaded world that does not draw: the physics world and its
// gravity, the world bounds, the main visible set, the game scene's set-up,
// the damage factors and the fixed-step world clock. Each step runs the phases
// in a fixed order and sends the phase messages through the game layer's
// listener lists.
#include "engine/core/base/krString.h"
#include "engine/net/krSessionField.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/roadnets/krLevelNets.h"
#include "game/world/krDamageScale.h"
#include "game/world/vis/krVisProbe.h"
#include "game/world/vis/krVisibleSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class krCamera;
class krCarNet;
class krEngine;
class krGameLayer;
class krGameServices;
class krListenerList;
class krMessageReceiver;
class krNetScene;
class krRacingScene;
class krScheduler;
class krVisNode;

// What the world reaches of the game layer and the game root, handed over by
// the layer when it creates the world. Empty hooks do nothing.
struct krWorldStepTargets
{
    krEngine* engine = nullptr;
    // The game root's session scene, which the set-up makes the game scene and
    // stores where gameScene points.
    std::function<krNetScene*()> sessionScene;
    krSessionField<krNetScene*>* gameScene = nullptr;
    // The layer's listener lists, in the order the layer holds them.
    std::vector<krListenerList*> listeners;
    // The classes of the rungs above that the scene indexes.
    std::vector<int32_t> indexedClasses;
    krListenerList* inputListeners = nullptr;
    krListenerList* updateListeners = nullptr;
    krListenerList* finalUpdateListeners = nullptr;
    krScheduler* scheduler = nullptr;
    // The direct session's connections: receive and dispatch on each step;
    // the server's queued reliable output at the end of each step.
    std::function<void()> receiveNetwork;
    std::function<void()> flushNetwork;
    // Replay playback, after the pending additions are flushed; the replay
    // recorder's clock, after the scheduler's tick.
    std::function<void(float stepLength)> advancePlayback;
    std::function<void(float stepLength)> advanceRecording;
    // Once the level is built: the developer's commands on its racing scene.
    std::function<void(krRacingScene& scene)> visCommands;
    // The level file the world is built from.
    std::function<krString()> worldFile;
    // Takes the level's car nets once the build has made them.
    std::function<void(std::unique_ptr<krLevelNets> nets)> storeLevelNets;
    // The level's traffic net (the first of the car-net pair), once built.
    std::function<const krCarNet*()> trafficNet;
    // Whether a camera belongs to a local player slot; empty: none does.
    std::function<bool(const krCamera* camera)> isPlayerCamera;
    // The vis-node placement's reach: the car-net pair by index (0 traffic,
    // 1 AI), the first player's camera and the game's view ray.
    std::function<const krCarNet*(int32_t which)> carNet;
    std::function<const krCamera*()> playerCamera;
    krVisProbe viewProbe;
};

class krWorldStepper
{
public:
    static constexpr uint32_t kFirstEntityId = 1000;

    // The gravity ("WorldGravity") and the step ("StepSize") come from the
    // settings of the game the world is made for.
    krWorldStepper(const krGameServices& game, krGameLayer* layer, const krWorldStepTargets& targets);
    virtual ~krWorldStepper() = default;
    krWorldStepper(const krWorldStepper&) = delete;
    krWorldStepper& operator=(const krWorldStepper&) = delete;

    // The session scene becomes the game scene: ids from 1000, the layer's
    // lists as its listeners, the world's classes indexed.
    virtual void CreateScene(bool flag);
    virtual void Query(krCamera*, const int32_t[2], krVisibleSet*, std::vector<krMessageReceiver*>*, bool) {}
    virtual void QueryView(krCamera*, const int32_t[2], int32_t, krVisibleSet*) {}
    virtual void QueryMarked(krCamera*, const int32_t[2], krVisibleSet*, std::vector<krMessageReceiver*>*,
                             std::vector<int32_t>*, int32_t, int32_t, bool, bool)
    {
    }
    virtual void RenderCamera(krCamera*, const int32_t[2], krVisibleSet*) {}
    virtual void Collect(krCamera*) {}
    virtual void RenderPasses(krCamera*, const int32_t[2], krVisibleSet*) {}
    virtual void FinishFrame(krCamera*) {}
    virtual void SizeVisGrid(krVisGrid*) {}
    virtual void BuildSceneFromLevel() = 0;

    // Adds the frame time (a time that is not finite adds nothing) and runs
    // steps while the accumulator is above 0 (no cap); the number run. A step
    // length that is not finite and positive, or too small to lower the
    // accumulator, runs nothing and leaves the accumulator: one console line
    // per such stretch.
    int32_t Advance(float dt);
    // 1 / (multiplier x "StepSize" / slow-motion factor), as Advance uses it.
    float GetStepLength() const;

    // The main visible set becomes an empty one (a world reset).
    void ClearVisibility() { mainVisibleSet = krVisibleSet{}; }

    krGameLayer* GetLayer() const { return layer_; }
    const krWorldStepTargets& GetTargets() const { return targets_; }

    // Written by the level reader.
    float worldBounds[8] = {};
    int32_t speedMultiplier = 1;
    // Steps run while not paused.
    int32_t stepIndex = 0;
    krPhysicsWorld physicsWorld;
    const krDamageFactors damageFactors;
    // Time still owed to the world; negative after an overshoot.
    float accumulator = 0.0f;
    krRacingScene* racingScene = nullptr;
    krVisibleSet mainVisibleSet;
    // When set, the camera queries use this node instead of the camera.
    krVisNode* activeVisNode = nullptr;
    // The set whose pass is being drawn.
    krVisibleSet* currentVisibleSet = nullptr;

protected:
    void Step(float stepLength, int32_t multiplier);

    krWorldStepTargets targets_;

private:
    // One console line per stretch of frames without a usable step; 0 steps.
    int32_t WaitUnusable(float stepLength);

    const krGameServices& services_;
    krGameLayer* layer_;
    bool inUnusableStretch_ = false;
};
