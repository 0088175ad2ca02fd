/*
 * Samples a camera track. Each channel's progress comes from krCameraBlendProgress and drives a
 * clamped linear blend of the position and field of view and a Slerp of the orientation.
 */
#include "game/missions/actions/krCameraTrack.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

float Lerp(float from, float to, float k)
{
    return from + (to - from) * std::clamp(k, 0.0f, 1.0f);
}
} // namespace

float krCameraEase(float u)
{
    return (std::sin((u + 1.5f) * kPi) + 1.0f) * 0.5f;
}

float krCameraBlendProgress(float t, float blendTime, bool smoothStart, bool smoothEnd)
{
    // Dividing by a blend time of 0 would give NaN, which never reaches 1.
    if (!(blendTime > 0.0f)) return 1.0f;
    const float u = t / blendTime;
    if (u >= 1.0f) return 1.0f;
    const float a = smoothStart ? krCameraEase(u) : u;
    const float b = smoothEnd ? krCameraEase(u) : u;
    // The result starts on the start curve and ends on the end curve. With only smoothStart at u =
    // 0.25, a is about 0.146 and b is 0.25, giving 0.146 + 0.104 * 0.25, about 0.172.
    return a + (b - a) * std::clamp(u, 0.0f, 1.0f);
}

krCameraTrack::Sample krCameraTrack::Evaluate(float t) const
{
    float k[ChannelCount];
    for (int32_t channel = 0; channel < ChannelCount; ++channel)
        k[channel] =
            krCameraBlendProgress(t, blendTime[channel], smoothStart[channel] != 0, smoothEnd[channel] != 0);
    Sample sample;
    // Progress is exactly 1 from the blend time on, so this test holds from then.
    sample.finished = k[Position] >= 1.0f && k[Rotation] >= 1.0f && k[Fov] >= 1.0f;
    krCameraPose& pose = sample.pose;
    pose.position = {Lerp(start.position.x, end.position.x, k[Position]),
                     Lerp(start.position.y, end.position.y, k[Position]),
                     Lerp(start.position.z, end.position.z, k[Position]), 0.0f};
    start.orientation.Slerp(pose.orientation, end.orientation, k[Rotation]);
    pose.fov = Lerp(start.fov, end.fov, k[Fov]);
    return sample;
}
