#include "platform/audio/Positioning.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace audio
{

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Scaled(const Vec3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit vector along v, or fallback when v has no usable length.
Vec3 Normalised(const Vec3& v, const Vec3& fallback)
{
    const float length = std::sqrt(Dot(v, v));
    if (!(length > 1e-20f) || !std::isfinite(length)) return fallback;
    return Scaled(v, 1.0f / length);
}

float Degrees(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Where a speaker stands around the listener; false for the bass channel and
// for bits without a position. Back and side pairs spread apart when both exist.
bool SpeakerAzimuth(uint32_t bit, uint32_t mask, float& azimuth)
{
    const bool hasSides = (mask & (kSpeakerSideLeft | kSpeakerSideRight)) != 0;
    const bool hasBacks = (mask & (kSpeakerBackLeft | kSpeakerBackRight)) != 0;
    const float back = hasSides ? 150.0f : 110.0f;
    const float side = hasBacks ? 90.0f : 110.0f;
    const struct
    {
        uint32_t bit;
        float degrees;
    } places[] = {
        {kSpeakerFrontLeft, -30},         {kSpeakerFrontRight, 30},  {kSpeakerFrontCenter, 0},
        {kSpeakerBackLeft, -back},        {kSpeakerBackRight, back}, {kSpeakerFrontLeftOfCenter, -15},
        {kSpeakerFrontRightOfCenter, 15}, {kSpeakerBackCenter, 180}, {kSpeakerSideLeft, -side},
        {kSpeakerSideRight, side},
    };
    for (const auto& place : places)
    {
        if (place.bit != bit) continue;
        azimuth = Degrees(place.degrees);
        return true;
    }
    return false;
}

} // namespace

float DistanceGain(const Emitter3D& emitter, float distance)
{
    if (emitter.curve == DistanceCurve::Inverse)
    {
        const float scale = emitter.rolloffScale;
        if (!(distance > scale)) return 1.0f;
        return std::max(0.0f, scale / distance);
    }
    // Distances given out of order still make a falling curve.
    const float nearEnd = std::min(emitter.minDistance, emitter.maxDistance);
    const float farEnd = std::max(emitter.minDistance, emitter.maxDistance);
    if (!(distance > nearEnd)) return 1.0f;
    if (distance >= farEnd) return 0.0f;
    return (farEnd - distance) / (farEnd - nearEnd);
}

Positioner::Positioner(uint32_t channels, uint32_t channelMask, float speedOfSound)
    : channels_(std::clamp<uint32_t>(channels, 1, kMaxChannels)), speedOfSound_(speedOfSound)
{
    if (uint32_t(std::popcount(channelMask)) < channels_) channelMask = DefaultChannelMask(channels_);
    uint32_t rest = channelMask;
    for (uint32_t channel = 0; channel < channels_; ++channel)
    {
        const uint32_t bit = rest & (~rest + 1);
        rest &= ~bit;
        float azimuth = 0;
        if (SpeakerAzimuth(bit, channelMask, azimuth)) speakers_[speakerCount_++] = {channel, azimuth};
    }
    std::sort(speakers_.begin(), speakers_.begin() + speakerCount_,
              [](const Speaker& a, const Speaker& b) { return a.azimuth < b.azimuth; });
}

Placement Positioner::Place(const Listener3D& listener, const Emitter3D& emitter, float pitch,
                            float maxFrequencyRatio) const
{
    const Vec3 offset = Minus(emitter.position, listener.position);
    const float distance = std::sqrt(Dot(offset, offset));

    // The sound's direction in the listener's frame: right and front parts.
    float right = 0;
    float ahead = 0;
    float horizontalShare = 0; // 0: straight above or below, or at the listener
    if (distance > 0 && std::isfinite(distance))
    {
        const Vec3 front = Normalised(listener.front, {0, 0, 1});
        const Vec3 fallbackTop = std::fabs(front.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        const Vec3 top =
            Normalised(Minus(listener.top, Scaled(front, Dot(listener.top, front))),
                       Normalised(Minus(fallbackTop, Scaled(front, Dot(fallbackTop, front))), {}));
        right = Dot(offset, Cross(top, front));
        ahead = Dot(offset, front);
        horizontalShare = std::min(1.0f, std::sqrt(right * right + ahead * ahead) / distance);
    }

    Placement placement;
    Pan(right, ahead, horizontalShare, placement);
    const float gain = DistanceGain(emitter, distance);
    for (float& g : placement.gains)
        g *= gain;

    if (distance > 0 && std::isfinite(distance))
        placement.doppler = Doppler(listener, emitter, Scaled(offset, -1.0f / distance));
    if (pitch > 0) placement.doppler = std::min(placement.doppler, maxFrequencyRatio / pitch);
    return placement;
}

void Positioner::Pan(float right, float ahead, float horizontalShare, Placement& placement) const
{
    if (speakerCount_ == 0)
    {
        const float even = 1.0f / std::sqrt(float(channels_));
        for (uint32_t c = 0; c < channels_; ++c)
            placement.gains[c] = even;
        return;
    }

    // Constant-power gains for a sound on the horizontal plane...
    std::array<float, kMaxChannels> power{};
    if (speakerCount_ == 1)
    {
        power[0] = 1;
    }
    else if (speakerCount_ == 2)
    {
        // Left to right by how far the sound lies to the side (the sine of its
        // azimuth), front and back alike.
        const float horizontal = std::sqrt(right * right + ahead * ahead);
        const float side = horizontal > 0 ? std::clamp(right / horizontal, -1.0f, 1.0f) : 0.0f;
        const float angle = (side + 1.0f) * kPi / 4.0f;
        power[0] = std::cos(angle) * std::cos(angle);
        power[1] = std::sin(angle) * std::sin(angle);
    }
    else
    {
        // Between the two neighbouring speakers around the circle.
        const float azimuth = std::atan2(right, ahead);
        uint32_t first = speakerCount_ - 1;
        uint32_t second = 0;
        for (uint32_t i = 0; i + 1 < speakerCount_; ++i)
        {
            if (azimuth >= speakers_[i].azimuth && azimuth < speakers_[i + 1].azimuth)
            {
                first = i;
                second = i + 1;
                break;
            }
        }
        float gap = speakers_[second].azimuth - speakers_[first].azimuth;
        float along = azimuth - speakers_[first].azimuth;
        if (gap <= 0) gap += 2 * kPi;
        if (along < 0) along += 2 * kPi;
        const float t = gap > 0 ? std::clamp(along / gap, 0.0f, 1.0f) : 0.0f;
        power[first] = std::cos(t * kPi / 2) * std::cos(t * kPi / 2);
        power[second] = std::sin(t * kPi / 2) * std::sin(t * kPi / 2);
    }

    // ...spread evenly over all speakers as the sound rises above or sinks
    // below the listener, keeping the total power.
    const float planar = horizontalShare * horizontalShare;
    const float spread = (1.0f - planar) / float(speakerCount_);
    for (uint32_t i = 0; i < speakerCount_; ++i)
        placement.gains[speakers_[i].channel] = std::sqrt(planar * power[i] + spread);
}

float Positioner::Doppler(const Listener3D& listener, const Emitter3D& emitter,
                          const Vec3& towardsListener) const
{
    const float c = speedOfSound_;
    if (!(c > 0)) return 1.0f;
    // Faster than sound towards each other has no meaning; keep both terms positive.
    const float listenerSpeed = std::min(Dot(listener.velocity, towardsListener), c);
    const float emitterSpeed = std::min(Dot(emitter.velocity, towardsListener), c * (1.0f - 1.0f / 1024.0f));
    const float doppler = (c - listenerSpeed) / (c - emitterSpeed);
    return std::isfinite(doppler) ? doppler : 1.0f;
}

} // namespace audio
