#pragma once
// Positions a one-channel sound for a listener: the output gain of every
// speaker (distance curve, constant-power panning) and the Doppler factor.
// Coordinates are left-handed as the engine's: with the listener's top along
// +y and its front along +z, +x is on its right.
#include "platform/audio/AudioFormat.h"

#include <array>
#include <cstdint>

namespace audio
{

struct Vec3
{
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Listener3D
{
    Vec3 front{0, 0, 1};
    Vec3 top{0, 1, 0};
    Vec3 position;
    Vec3 velocity; // units per second
};

enum class DistanceCurve
{
    // Full gain up to the min distance, falling linearly to silence at the max.
    MinMax,
    // Full gain up to the rolloff scale, then rolloff scale / distance.
    Inverse,
};

struct Emitter3D
{
    Vec3 position;
    Vec3 velocity; // units per second
    DistanceCurve curve = DistanceCurve::MinMax;
    float minDistance = 100;
    float maxDistance = 1000;
    float rolloffScale = 60;
};

struct Placement
{
    std::array<float, kMaxChannels> gains{}; // one per output channel
    float doppler = 1;                       // frequency factor
};

// Immutable once made, so one positioner serves any number of threads.
class Positioner
{
public:
    static constexpr float kDefaultSpeedOfSound = 17175.0f;

    // channelMask names the speakers of the channels; a mask that names fewer
    // speakers than channels is replaced by the usual set for the count.
    Positioner(uint32_t channels, uint32_t channelMask, float speedOfSound = kDefaultSpeedOfSound);

    // The Doppler factor is kept low enough that factor x pitch stays within
    // maxFrequencyRatio, the limit of the voice that plays the sound.
    Placement Place(const Listener3D& listener, const Emitter3D& emitter, float pitch = 1.0f,
                    float maxFrequencyRatio = 2.0f) const;

    uint32_t Channels() const { return channels_; }

private:
    struct Speaker
    {
        uint32_t channel;
        float azimuth; // radians, clockwise from the front, in [-pi, pi]
    };

    void Pan(float right, float ahead, float horizontalShare, Placement& placement) const;
    float Doppler(const Listener3D& listener, const Emitter3D& emitter, const Vec3& towardsListener) const;

    uint32_t channels_;
    float speedOfSound_;
    std::array<Speaker, kMaxChannels> speakers_{}; // those with a direction, by azimuth
    uint32_t speakerCount_ = 0;
};

// The gain of the distance curve alone.
float DistanceGain(const Emitter3D& emitter, float distance);

} // namespace audio
