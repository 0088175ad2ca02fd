#pragma once
// The engine's phase messages and their records. All are sent with the connection
// pair (0, 0).
#include "engine/core/base/krClass.h"

#include <cstdint>
#include <vector>

// krUserInput: once per frame from the game layer's input.
struct krUserInputData
{
    float frameTime;  // seconds
    float reciprocal; // 1 / frameTime
    int32_t one;      // always 1
};

// krPreUpdate, krPreStepUpdate, krPostUpdate, krFinalUpdate: one fixed step.
struct krStepData
{
    float stepTime;       // seconds
    float stepsPerSecond; // 1 / stepTime
    int32_t speedMultiplier;
};

// krUpdate: the step, then how many steps the stepper completed before this one.
struct krUpdateData : krStepData
{
    int32_t stepCounter;
};

// krManualUpdate: sent straight to each active part of an effect.
struct krManualUpdateData
{
    float stepTime; // seconds
};

// krPreRender, krPostRender: two zero words.
struct krRenderPhaseData
{
    int32_t reserved[2];
};

class krCamera;

// krRender: the render context of a pass. One record, value-initialised and
// sent with its own size; the world's passes fill the camera, the pass and its
// bit, renderers with passes of their own the further words.
struct krRenderContext
{
    krCamera* camera = nullptr; // null: none
    int32_t pass = 0;
    uint32_t passBit = 0; // 1 << (pass mod 32)
    int32_t style = 0;    // shader style id of the pass, for renderers that set one
    int32_t word4 = 0;
    // The sub-items of a group entry of the visible set; empty otherwise.
    std::vector<uint32_t> subItems;
    int32_t viewOwnerId = 0; // the entity a reflection view is drawn for; 0 none
    int32_t shadowTag = 0;
};

static_assert(sizeof(krUserInputData) == 12 && sizeof(krStepData) == 12 && sizeof(krUpdateData) == 16 &&
              sizeof(krManualUpdateData) == 4 && sizeof(krRenderPhaseData) == 8);

KR_MESSAGE_CLASS(krUserInput, krUserInputData)
KR_MESSAGE_CLASS(krPreUpdate, krStepData)
KR_MESSAGE_CLASS(krUpdate, krUpdateData)
KR_MESSAGE_CLASS(krManualUpdate, krManualUpdateData)
KR_MESSAGE_CLASS(krPreStepUpdate, krStepData)
KR_MESSAGE_CLASS(krPostUpdate, krStepData)
KR_MESSAGE_CLASS(krFinalUpdate, krStepData)
KR_MESSAGE_CLASS(krPreRender, krRenderPhaseData)
KR_MESSAGE_CLASS(krPostRender, krRenderPhaseData)
KR_MESSAGE_CLASS(krRender, krRenderContext)
