/*
 * Runs the world's fixed-step clock and sets up the game scene. The constructor applies gravity
 * from the settings. CreateScene takes the session scene as the game scene and sets its ids,
 * listeners and class indexes. Advance turns frame time into whole steps of GetStepLength, and
 * WaitUnusable handles step lengths that cannot work. Each Step updates the engine and receives
 * network input. Unless the engine is internally paused, it then runs the physics script line,
 * playback, phase messages, scheduler, recording and physics in a set order. The network flush
 * closes every step.
 */
#include "game/world/krWorldStepper.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "game/base/krGameServices.h"

#include <charconv>
#include <cmath>

namespace
{
// Applied along y when the settings have no WorldGravity.
constexpr float kDefaultGravity = -196.2f;
constexpr float kDefaultStepsPerSecond = 60.0f;

// "MenuUpdatePhysics(%f)" with the C locale's decimal point, whatever the
// process locale is.
krString MenuUpdatePhysicsLine(float stepLength)
{
    // Fixed notation with six decimals: a step of 1/60 gives "MenuUpdatePhysics(0.016667)".
    char number[64];
    const auto result =
        std::to_chars(number, number + sizeof(number), double(stepLength), std::chars_format::fixed, 6);
    // to_chars writes no terminator, so the end pointer bounds the copied digits.
    const std::string line = "MenuUpdatePhysics(" + std::string(number, result.ptr) + ")";
    return krString::FromUtf8(line.c_str());
}
} // namespace

krWorldStepper::krWorldStepper(const krGameServices& game, krGameLayer* layer,
                               const krWorldStepTargets& targets)
    : targets_(targets), services_(game), layer_(layer)
{
    const float gravity = services_.GetSettings().Get(u"WorldGravity").GetFloat(kDefaultGravity);
    physicsWorld.SetGravity({0.0f, gravity, 0.0f, 0.0f});
}

void krWorldStepper::CreateScene(bool)
{
    krNetScene* scene = targets_.sessionScene ? targets_.sessionScene() : nullptr;
    // Stored even when null, so a missing session scene clears the game scene.
    if (targets_.gameScene) *targets_.gameScene = scene;
    if (!scene) return;
    scene->SetNextEntityId(kFirstEntityId);
    for (krListenerList* list : targets_.listeners)
        scene->AddListener(list);
    for (const int32_t classId : targets_.indexedClasses)
        scene->IndexClass(classId);
}

float krWorldStepper::GetStepLength() const
{
    const float stepsPerSecond = services_.GetSettings().Get(u"StepSize").GetFloat(kDefaultStepsPerSecond);
    const float slowMotion = targets_.engine ? targets_.engine->GetTimeFactor() : 1.0f;
    // StepSize 60, multiplier 1 and slow-motion 0.5 give 1/120. A factor or multiplier of 0 makes
    // the length 0 or infinite, which Advance turns away.
    return 1.0f / (float(speedMultiplier) * stepsPerSecond / slowMotion);
}

int32_t krWorldStepper::Advance(float dt)
{
    // Read once, so every step and message of this call uses the same multiplier and length even
    // if a listener changes speedMultiplier meanwhile.
    const int32_t multiplier = speedMultiplier;
    const float stepLength = GetStepLength();
    // A step that is zero, negative or not a number would never bring the
    // accumulator down, or would freeze it for good: the world waits instead.
    if (!(stepLength > 0.0f) || !std::isfinite(stepLength)) return WaitUnusable(stepLength);
    // A non-finite frame time is dropped and the owed time stays as it was.
    const float owed = std::isfinite(dt) ? accumulator + dt : accumulator;
    // A step too small to change the owed time would never end the catch-up.
    if (owed > 0.0f && !(owed - stepLength < owed)) return WaitUnusable(stepLength);
    accumulator = owed;
    // Ending the stretch here lets the next unusable length print its line again.
    inUnusableStretch_ = false;
    int32_t steps = 0;
    while (accumulator > 0.0f)
    {
        Step(stepLength, multiplier);
        krStepData final{stepLength, 1.0f / stepLength, multiplier};
        if (targets_.finalUpdateListeners) targets_.finalUpdateListeners->Send<krFinalUpdate>(final);
        accumulator -= stepLength;
        ++steps;
    }
    return steps;
}

int32_t krWorldStepper::WaitUnusable(float stepLength)
{
    // Only the first frame of a stretch prints; later frames return 0 silently.
    if (!inUnusableStretch_)
        krConsoleHub::Printf("World step length %f is not usable; the world waits", double(stepLength));
    inUnusableStretch_ = true;
    return 0;
}

void krWorldStepper::Step(float stepLength, int32_t multiplier)
{
    krEngine* engine = targets_.engine;
    if (engine) engine->Update(stepLength);
    if (targets_.receiveNetwork) targets_.receiveNetwork();
    // While paused, the engine still updates and the network is still received and flushed, but no
    // phases, physics or stepIndex advance.
    if (!engine || !engine->HasFlag(krEngineFlag::InternalPause))
    {
        if (engine && engine->GetScriptRunner())
            engine->GetScriptRunner()->RunScriptLine(MenuUpdatePhysicsLine(stepLength));
        // Pending additions join the scene before any phase message of this step goes out.
        if (targets_.gameScene && *targets_.gameScene) (*targets_.gameScene)->FlushPendingAdds();
        if (targets_.advancePlayback) targets_.advancePlayback(stepLength);
        krStepData step{stepLength, 1.0f / stepLength, multiplier};
        if (targets_.inputListeners) targets_.inputListeners->Send<krPreUpdate>(step);
        // Carries stepIndex, which counts only unpaused steps, so the first update sees 0.
        krUpdateData update{step, stepIndex};
        if (targets_.updateListeners) targets_.updateListeners->Send<krUpdate>(update);
        if (targets_.scheduler) targets_.scheduler->Tick(stepLength);
        if (targets_.advanceRecording) targets_.advanceRecording(stepLength);
        // Collision runs before krPreStepUpdate and the physics step, and contact forces go out
        // after krPostUpdate.
        physicsWorld.Collide();
        if (targets_.inputListeners) targets_.inputListeners->Send<krPreStepUpdate>(step);
        physicsWorld.Step(stepLength);
        if (targets_.updateListeners) targets_.updateListeners->Send<krPostUpdate>(step);
        physicsWorld.SendContactForces();
        ++stepIndex;
    }
    // Runs whether or not the engine is paused.
    if (targets_.flushNetwork) targets_.flushNetwork();
}
