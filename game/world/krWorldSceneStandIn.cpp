/*
 * A world that records rather than draws. The constructor fills the shader block with the camera
 * parameters, and Init attaches the scene, its lists and class indexes. Advance turns frame time
 * into fixed steps. Each Step sends the phase messages in a set order, and Advance follows each
 * step with a krFinalUpdate. The draw entry points only append text lines to drawCalls.
 * ClearVisibility frees the visibility containers and zeroes the grid bounds.
 */
#include "game/world/krWorldSceneStandIn.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <string_view>

namespace
{
// Init hands this to the scene as the next entity id before anything is added.
constexpr uint32_t kFirstWorldEntityId = 1000;

// For example, ("PrepareView", camera) gives "PrepareView camera", and a null camera gives just
// "PrepareView".
std::string DrawCall(const char* name, krEntityCamera* camera)
{
    return std::string(name) + (camera ? " camera" : "");
}
} // namespace

krWorldScene::krWorldScene(krGameLayer* layer, bool noRender)
    : physicsWorld(std::make_unique<krPhysicsWorld>()), layer_(layer), noRender_(noRender)
{
    // CamPos is added as a vector and every other camera name as a matrix.
    for (const char16_t* name : kCameraParamNames)
        params.AddParam(krString(name),
                        std::u16string_view(name) == u"CamPos" ? krShaderParamVector : krShaderParamMatrix,
                        false, true);
}

void krWorldScene::Init(krNetScene* scene, const std::vector<krListenerList*>& lists,
                        const krWorldStepTargets& targets)
{
    scene_ = scene;
    targets_ = targets;
    // A null scene still keeps the targets, so stepping works, but nothing is attached.
    if (!scene) return;
    scene->SetNextEntityId(kFirstWorldEntityId);
    for (krListenerList* list : lists)
        scene->AddListener(list);
    // Each name is hashed with ComputeClassId and indexed by the scene.
    for (const char* name : {"krNewLighting", "krCarShadow", "krProjectedCarShadow", "krNewCar",
                             "krDecalCarShadow", "krHUDMap", "krFinish"})
        scene->IndexClass(ComputeClassId(name));
}

int32_t krWorldScene::Advance(float time)
{
    const float factor = targets_.engine ? targets_.engine->GetTimeFactor() : 1.0f;
    // StepSize 60, multiplier 2 and time factor 0.5 give 240 steps per second; a factor of 0 or
    // below counts as 1.
    const float stepsPerSecond = krVariables.Get(u"StepSize").GetFloat(60.0f) * float(speedMultiplier) /
                                 (factor > 0.0f ? factor : 1.0f);
    // A step rate that is not positive, including NaN, runs nothing and leaves the accumulator as
    // it was.
    if (!(stepsPerSecond > 0.0f)) return 0;
    const float stepLength = 1.0f / stepsPerSecond;
    accumulator += time;
    int32_t steps = 0;
    // The loop stops only at or below zero, so it overshoots. With steps of 1/60 and a time of
    // 0.02, two steps run and -0.0133 carries into the next frame.
    while (accumulator > 0.0f)
    {
        Step(stepLength);
        krStepData final{stepLength, stepsPerSecond, speedMultiplier};
        if (targets_.finalUpdateListeners) targets_.finalUpdateListeners->Send<krFinalUpdate>(final);
        accumulator -= stepLength;
        ++steps;
    }
    return steps;
}

void krWorldScene::Step(float stepLength)
{
    // Order per step: engine update, pending adds flushed, krPreUpdate, krUpdate, scheduler tick,
    // krPreStepUpdate, krPostUpdate.
    if (targets_.engine) targets_.engine->Update(stepLength);
    if (scene_) scene_->FlushPendingAdds();
    krStepData step{stepLength, 1.0f / stepLength, speedMultiplier};
    krUpdateData update{};
    update.stepTime = step.stepTime;
    update.stepsPerSecond = step.stepsPerSecond;
    update.speedMultiplier = speedMultiplier;
    if (targets_.inputListeners) targets_.inputListeners->Send<krPreUpdate>(step);
    if (targets_.updateListeners) targets_.updateListeners->Send<krUpdate>(update);
    if (targets_.scheduler) targets_.scheduler->Tick(stepLength);
    if (targets_.inputListeners) targets_.inputListeners->Send<krPreStepUpdate>(step);
    if (targets_.updateListeners) targets_.updateListeners->Send<krPostUpdate>(step);
}

void krWorldScene::PrepareView(krEntityCamera* camera)
{
    drawCalls.push_back(DrawCall("PrepareView", camera));
}

void krWorldScene::RenderPasses(krEntityCamera* camera, const int32_t passRange[2])
{
    // For example "RenderPasses camera 0 32", or without " camera" for a null camera.
    drawCalls.push_back(DrawCall("RenderPasses", camera) + " " + std::to_string(passRange[0]) + " " +
                        std::to_string(passRange[1]));
}

void krWorldScene::RenderInstances(krEntityCamera* camera)
{
    drawCalls.push_back(DrawCall("RenderInstances", camera));
}

void krWorldScene::ClearVisibility()
{
    // Swapping with an empty vector releases the capacity as well as the contents.
    for (std::vector<int32_t>& ids : visibleIds)
        std::vector<int32_t>().swap(ids);
    std::vector<std::vector<int32_t>>().swap(cells);
    std::vector<int32_t>().swap(grid);
    // All six bounds go back to 0.
    std::fill(std::begin(gridBounds), std::end(gridBounds), 0.0f);
}
