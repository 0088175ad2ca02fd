#pragma once
// Plays a short, endlessly repeated list of steps on one level object: waits,
// turns about one of the object's own axes, and effects spawned at points
// fixed to the object. The steps are the object's parameters "R0", "R1", ...;
// every world step turns the object's transform in place and keeps its world
// bounds and collision geometry with it. Objects that share the transform
// record turn with it.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <cstdint>
#include <vector>

class krWorldObjectBase;

struct krAnimatorStep
{
    static constexpr int32_t kWait = 0;
    static constexpr int32_t kRotateX = 1;
    static constexpr int32_t kRotateY = 2;
    static constexpr int32_t kRotateZ = 3;
    static constexpr int32_t kSpawnEffect = 4;

    int32_t stepType = kWait;
    // Wait and turns: the duration in seconds. Spawns: the x offset.
    float number1 = 0.0f;
    // Turns: the angle in radians. Spawns: the y offset.
    float number2 = 0.0f;
    // Spawns: the z offset.
    float number3 = 0.0f;
    // Spawns: the effect file.
    krString effectName;
};

// One step from a line of words separated by spaces (tabs belong to words),
// the command word in any case: "Wait <seconds>", "RotateX", "RotateY" or
// "RotateZ" "<seconds> <degrees>", "SpawnEffect <file> <x> <y> <z>" (y and z
// scaled by pi / 180 as angles are). A number that does not read, or reads as
// infinite or NaN, is 0. False, with the step as it was, for any other count
// of words or command word.
bool ParseAnimatorStep(const krString& line, krAnimatorStep& step);

class krWorldObjectAnimator : public krMessageReceiver
{
    KR_CLASS(krWorldObjectAnimator, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWorldObjectAnimator>& messages)
    {
        messages.Handle<krUpdate, &krWorldObjectAnimator::Update>();
    }

    explicit krWorldObjectAnimator(krWorldObjectBase* target) : target(target) {}

    // Parses the line and appends its step; false (nothing appended) for a
    // line that is no step, and with a console line for an effect named
    // outside the data folders.
    bool AddStep(const krString& line);

    // Spawn steps first (at most one pass over the list), then the current
    // turn, then at most one advance to the next step.
    virtual void Update(const krUpdateData& update);

    // Not owned.
    krWorldObjectBase* target;
    std::vector<krAnimatorStep> steps;
    int32_t currentStep = 0;
    float stepTime = 0.0f;

private:
    void SpawnEffect(const krAnimatorStep& step);
    // Turns the target by the step's share of this update.
    void Turn(const krAnimatorStep& step, float dt);
    void NextStep();
};
