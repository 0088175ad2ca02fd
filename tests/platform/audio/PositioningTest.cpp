/*
 * Checks the 3D positioner: the distance gain curves, stereo and 5.1 panning, the doppler ratio
 * with its clamps, and the fallback for speaker masks that name too few speakers. At builds an
 * emitter at a point and leaves its other fields at their defaults. Power reduces a placement to
 * one number, so equal-power panning can be checked apart from direction. The tests share one
 * stereo positioner and one 5.1 positioner built once, and pass a default listener unless a case
 * sets one.
 */
#include "platform/audio/Positioning.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

audio::Emitter3D At(float x, float y, float z)
{
    audio::Emitter3D emitter;
    emitter.position = {x, y, z};
    return emitter;
}

// Root of the summed squared gains. An equal-power pan gives 1 in any direction, so any other
// value is the distance gain.
float Power(const audio::Placement& placement)
{
    float sum = 0;
    for (float g : placement.gains)
        sum += g * g;
    return std::sqrt(sum);
}

const audio::Positioner kStereo(2, audio::kSpeakerFrontLeft | audio::kSpeakerFrontRight);
const audio::Positioner kSurround(6, audio::DefaultChannelMask(6));

} // namespace

TEST(Positioning, DistanceCurves)
{
    struct Case
    {
        audio::DistanceCurve curve;
        float minDistance, maxDistance, distance, gain;
    };
    // MinMax holds 1 up to the minimum distance, then falls linearly to 0 at the maximum: at 550
    // between 100 and 1000, (1000 − 550) / 900 = 0.5. Inverse holds 1 up to 60 and is 60/d past
    // it: 60/120 = 0.5 and 60/240 = 0.25.
    const Case cases[] = {
        {audio::DistanceCurve::MinMax, 100, 1000, 0, 1.0f},
        {audio::DistanceCurve::MinMax, 100, 1000, 100, 1.0f},
        {audio::DistanceCurve::MinMax, 100, 1000, 550, 0.5f},
        {audio::DistanceCurve::MinMax, 100, 1000, 1000, 0.0f},
        {audio::DistanceCurve::MinMax, 100, 1000, 5000, 0.0f},
        // Given out of order, the curve still falls.
        {audio::DistanceCurve::MinMax, 1000, 100, 550, 0.5f},
        {audio::DistanceCurve::MinMax, 1000, 100, 2000, 0.0f},
        // Inverse distance past the rolloff scale (60).
        {audio::DistanceCurve::Inverse, 0, 0, 30, 1.0f},
        {audio::DistanceCurve::Inverse, 0, 0, 60, 1.0f},
        {audio::DistanceCurve::Inverse, 0, 0, 120, 0.5f},
        {audio::DistanceCurve::Inverse, 0, 0, 240, 0.25f},
    };
    for (const Case& c : cases)
    {
        // The emitter sits on +z at the case's distance, so the distance Place computes matches
        // the one given to DistanceGain.
        audio::Emitter3D emitter = At(0, 0, c.distance);
        emitter.curve = c.curve;
        emitter.minDistance = c.minDistance;
        emitter.maxDistance = c.maxDistance;
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " min " << c.minDistance);
        EXPECT_FLOAT_EQ(audio::DistanceGain(emitter, c.distance), c.gain);
        // A power equal to the curve's gain shows that Place scales an equal-power pan by the
        // distance gain.
        EXPECT_NEAR(Power(kStereo.Place({}, emitter)), c.gain, 1e-6);
    }
}

TEST(Positioning, StereoPansByTheSideTheSoundIsOn)
{
    // About 0.7071, the gain on each side for a centred source; its squares sum to 1.
    const float half = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        audio::Vec3 position;
        float left, right;
    };
    const Case cases[] = {
        {"right", {50, 0, 0}, 0, 1},       {"left", {-50, 0, 0}, 1, 0},
        {"ahead", {0, 0, 50}, half, half}, {"behind", {0, 0, -50}, half, half},
        {"above", {0, 50, 0}, half, half}, {"at the ear", {0, 0, 0}, half, half},
    };
    for (const Case& c : cases)
    {
        // Ahead, behind, above and at the listener all come out centred; only a sideways offset
        // moves the balance.
        const audio::Placement placement = kStereo.Place({}, At(c.position.x, c.position.y, c.position.z));
        EXPECT_NEAR(placement.gains[0], c.left, 1e-6) << c.name;
        EXPECT_NEAR(placement.gains[1], c.right, 1e-6) << c.name;
    }

    // A listener turned to face +x has +z on its left and -z on its right.
    audio::Listener3D turned;
    // Only the facing changes. From +x, the emitter at −z lies on the listener's right, which is
    // index 1.
    turned.front = {1, 0, 0};
    const audio::Placement right = kStereo.Place(turned, At(0, 0, -50));
    EXPECT_NEAR(right.gains[1], 1.0f, 1e-6);
    EXPECT_NEAR(right.gains[0], 0.0f, 1e-6);
}

TEST(Positioning, SurroundPansBetweenNeighbouringSpeakers)
{
    // 5.1: front left, front right, centre, bass, back left, back right.
    const audio::Placement ahead = kSurround.Place({}, At(0, 0, 50));
    // Index 2 is the centre speaker, per the channel order above.
    EXPECT_NEAR(ahead.gains[2], 1.0f, 1e-6);
    // The front right speaker is at 30° off centre: x = 50·sin 30° = 25 and z = 50·cos 30° ≈ 43.3.
    // A source there gets full gain on that speaker and almost none on centre.
    const float frontRight = std::sin(30.0f * 3.14159265f / 180) * 50;
    const audio::Placement onSpeaker =
        kSurround.Place({}, At(frontRight, 0, std::cos(30.0f * 3.14159265f / 180) * 50));
    EXPECT_NEAR(onSpeaker.gains[1], 1.0f, 1e-5);
    EXPECT_NEAR(onSpeaker.gains[2], 0.0f, 1e-3);
    const audio::Placement behind = kSurround.Place({}, At(0, 0, -50));
    // Straight behind lies midway between the two back speakers, so each gets √0.5.
    EXPECT_NEAR(behind.gains[4], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(behind.gains[5], std::sqrt(0.5f), 1e-5);

    // All the way round, the bass channel stays silent and the power whole.
    for (int degrees = 0; degrees < 360; degrees += 7)
    {
        // Steps of 7° from 0 to 357. The height of 10 lifts the source off the listener's plane,
        // and must not leak power or reach the bass channel at index 3.
        const float a = float(degrees) * 3.14159265f / 180;
        const audio::Placement p = kSurround.Place({}, At(std::sin(a) * 50, 10, std::cos(a) * 50));
        EXPECT_EQ(p.gains[3], 0.0f);
        EXPECT_NEAR(Power(p), 1.0f, 1e-5) << degrees;
    }
}

TEST(Positioning, DopplerRisesWhenApproachingAndIsClamped)
{
    const float c = audio::Positioner::kDefaultSpeedOfSound;
    struct Case
    {
        const char* name;
        audio::Vec3 listenerVelocity, emitterVelocity;
        float pitch, doppler;
    };
    // The emitter is 100 units ahead (+z).
    const Case cases[] = {
        {"still", {}, {}, 1, 1},
        {"emitter approaching", {}, {0, 0, -1000}, 1, c / (c - 1000)},
        {"emitter leaving", {}, {0, 0, 1000}, 1, c / (c + 1000)},
        {"listener approaching", {0, 0, 1000}, {}, 1, (c + 1000) / c},
        {"listener leaving", {0, 0, -1000}, {}, 1, (c - 1000) / c},
        {"sideways", {}, {1000, 0, 0}, 1, 1},
        {"clamped for the pitch", {}, {0, 0, -15000}, 1.5f, 2.0f / 1.5f},
        {"clamped at the voice limit", {}, {0, 0, -100000}, 1, 2.0f},
    };
    for (const Case& k : cases)
    {
        audio::Listener3D listener;
        listener.velocity = k.listenerVelocity;
        audio::Emitter3D emitter = At(0, 0, 100);
        emitter.velocity = k.emitterVelocity;
        // The listener is at the origin and the emitter 100 units ahead. Motion toward each other
        // gives c/(c − v) for the emitter and (c + v)/c for the listener, and sideways motion
        // gives 1. The two clamps keep pitch × doppler at 2.0: with pitch 1.5 the doppler stops at
        // 2/1.5.
        EXPECT_NEAR(kStereo.Place(listener, emitter, k.pitch).doppler, k.doppler, 1e-5) << k.name;
    }
    audio::Emitter3D onTop = At(0, 0, 0);
    onTop.velocity = {0, 0, -1000};
    // An emitter on the listener has no direction to move along, so the doppler stays at 1.
    EXPECT_EQ(kStereo.Place({}, onTop).doppler, 1.0f);
}

TEST(Positioning, MaskThatNamesTooFewSpeakersFallsBackToTheUsualSet)
{
    const audio::Positioner mono(1, 0);
    // A mask of 0 for one channel falls back to that single speaker, which then takes full gain.
    EXPECT_NEAR(mono.Place({}, At(40, 0, 0)).gains[0], 1.0f, 1e-6);
    const audio::Positioner stereo(2, audio::kSpeakerFrontCenter);
    // A lone front-centre bit cannot cover two channels, so the usual left/right pair is used and
    // a source at +x goes fully to index 1.
    EXPECT_NEAR(stereo.Place({}, At(40, 0, 0)).gains[1], 1.0f, 1e-6);
}
