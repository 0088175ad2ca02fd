#pragma once
// The track of a scripted camera: a start and an end pose, each blended on
// its own channel (position, rotation, field of view) over a blend time,
// linearly or eased in at the start, out at the end, or both.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

struct krCameraPose
{
    krVertex position{0.0f, 0.0f, 0.0f, 0.0f};
    krQuaternion orientation;
    float fov = 0.0f; // radians
};

// (sin((u + 1.5) pi) + 1) / 2, that is (1 - cos(pi u)) / 2.
float krCameraEase(float u);

// How far a channel has come at time t: exactly 1 from the blend time on. A
// blend time that is not above 0 (or not a number) has its channel done at
// once, so a track of such channels always finishes.
float krCameraBlendProgress(float t, float blendTime, bool smoothStart, bool smoothEnd);

struct krCameraTrack
{
    enum Channel
    {
        Position = 0,
        Rotation = 1,
        Fov = 2,
        ChannelCount = 3
    };

    // 75 degrees.
    static constexpr float kDefaultFov = 3.1415927f / 180.0f * 75.0f;

    struct Sample
    {
        krCameraPose pose;
        bool finished = false;
    };

    // The pose t seconds after the start; finished once every channel is.
    Sample Evaluate(float t) const;

    krCameraPose start{{0.0f, 0.0f, 0.0f, 0.0f}, {}, kDefaultFov};
    krCameraPose end{{0.0f, 0.0f, 0.0f, 0.0f}, {}, kDefaultFov};
    float blendTime[ChannelCount] = {5.0f, 5.0f, 5.0f};
    int32_t smoothStart[ChannelCount] = {};
    int32_t smoothEnd[ChannelCount] = {};
};
