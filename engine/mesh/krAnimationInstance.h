#pragma once
// The records of animation playback on a skeleton: a registered animation with
// its track-to-bone map, one bone's pose, and one playing layer.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krAnimation;
struct krBone;

struct krAnimationEntry
{
    krAnimation* animation = nullptr; // not owned
    // Per track: the bone it drives, null when no bone has its name.
    std::vector<krBone*> boneMap;
    // Per bone slot: the track that drives it, -1 for none.
    std::vector<int32_t> trackOfSlot;
};

struct krBonePose
{
    // The bone's box frame under matrix: its centre and its orientation.
    krVertex position;
    krQuaternion rotation;
    // The bone's model-space skinning matrix for this layer.
    krMatrix34 matrix = krMatrix34::Identity;
};

struct krAnimationInstance
{
    krAnimation* animation = nullptr;
    float weight = 1.0f;
    float startTime = 0.0f;
    // Passes left; -1 plays for ever, 0 never leaves the current frame.
    int32_t loops = -1;
    // Seconds to blend in; 0 is fully in at once.
    float fadeInTime = 0.0f;
    // Multiplies the step.
    float speed = 1.0f;
    // Once fully blended in, hides the layers below it.
    bool replace = true;
    const krAnimationEntry* entry = nullptr;
    int32_t frame = 0;
    // Seconds since the start of the pass, and of the current frame.
    float elapsed = 0.0f;
    float time = 0.0f;
    float loopsDone = 0.0f;
    // The root track's travel over one pass, where it is now (with the passes
    // done), and where it was at the start.
    krVertex rootDisplacement;
    krVertex rootPosition;
    krVertex rootStart;
    // One per bone slot.
    std::vector<krBonePose> poses;
    float blend = 1.0f;
    float fadeRate = 0.0f;
    float effectiveWeight = 0.0f;
    bool createdByPlay = false;
};
