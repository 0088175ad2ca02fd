#pragma once
// Stand-in for the level world and its fixed-step clock until the world is
// built: the values that the level start and the game settings files set on
// it, its shader parameter block with the camera parameters, its physics world,
// the visibility data a reset empties, the clock's steps with their phase
// messages, and draw entry points that only note what they were asked. Delete
// when krWorldScene lands.
#include "engine/core/base/krString.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/video/shaders/krShaderParams.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class krEntityCamera;
class krEngine;
class krGameLayer;
class krListenerList;
class krMessageReceiver;
class krNetScene;
class krScheduler;

// What the clock's steps drive, handed over by the layer at initialisation.
struct krWorldStepTargets
{
    krEngine* engine = nullptr;
    krListenerList* inputListeners = nullptr;
    krListenerList* updateListeners = nullptr;
    krListenerList* finalUpdateListeners = nullptr;
    krScheduler* scheduler = nullptr;
};

class krWorldScene
{
public:
    // The names of the camera parameters the world's block holds.
    static constexpr const char16_t* kCameraParamNames[] = {u"World",   u"PrevWorld", u"View",
                                                            u"Proj",    u"ViewProj",  u"CamPos",
                                                            u"ViewPos", u"ViewRot",   u"InvViewRot"};

    krWorldScene(krGameLayer* layer, bool noRender);

    krGameLayer* GetLayer() const { return layer_; }
    bool IsNoRender() const { return noRender_; }

    // Next entity id 1000, the lists attached to the scene, the world's classes
    // indexed.
    void Init(krNetScene* scene, const std::vector<krListenerList*>& lists,
              const krWorldStepTargets& targets);
    void BuildSceneFromLevel() { built = true; }

    // Adds the time and runs steps while the accumulator is above 0; the count.
    int32_t Advance(float time);
    void Step(float stepLength);

    // Draw entry points: each notes its call in drawCalls.
    void PrepareView(krEntityCamera* camera);
    void RenderPasses(krEntityCamera* camera, const int32_t passRange[2]);
    void RenderInstances(krEntityCamera* camera);

    // Empties the visibility data and zeroes the grid's bounds.
    void ClearVisibility();

    // The world clock's speed multiplier (steps per second = "StepSize" times it).
    int32_t speedMultiplier = 1;
    float accumulator = 0.0f;
    // Name hashes of the enabled world-object plug-in conditions.
    std::set<int32_t> pluginConditions;
    float pluginChance = 1.0f;
    // Shader name hash -> replacement shader name.
    std::map<int32_t, krString> shaderReplacements;
    // The world's shader parameters.
    krShaderParams params;
    std::unique_ptr<krPhysicsWorld> physicsWorld;
    bool built = false;
    // Visibility data.
    std::vector<int32_t> visibleIds[2];
    std::vector<std::vector<int32_t>> cells;
    std::vector<int32_t> grid;
    float gridBounds[6] = {};
    // "PrepareView", "RenderPasses 0 32", "RenderInstances", each with " camera"
    // when it had one.
    std::vector<std::string> drawCalls;

private:
    krGameLayer* layer_;
    bool noRender_;
    krNetScene* scene_ = nullptr;
    krWorldStepTargets targets_;
};
