/*
 * Tests the sound objects on a pumped output: the helpers that turn loop counts and start times
 * into buffer fields, play, pause, stop and looping, 3D placement by distance curve, listener
 * choice and Doppler, clones, fade-in, and volume groups. Ramp sources make each output sample
 * name the input frame it came from, so FrameOf reads the playback position off one level. Placed
 * joins a listener, a constant 3D sound and a rig, and reports left and right output after each
 * placement has had 512 frames to glide in.
 */
#include "tests/engine/devices/audio/XA2TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// One step of a 16-bit sample in float output, so a ramp value k comes out as k * kStep.
constexpr float kStep = 1.0f / 32768.0f;

// The input frame an output sample of a ramp came from.
int FrameOf(float sample)
{
    return int(std::lround(sample / kStep));
}

TEST(XA2Sound, BufferFieldsFromLoopCountsAndStartTimes)
{
    // -1 maps to 255, and counts above the range clamp to 254.
    EXPECT_EQ(BufferLoopCount(-1), 255u);
    EXPECT_EQ(BufferLoopCount(300), 254u);
    EXPECT_EQ(BufferLoopCount(0), 0u);
    EXPECT_EQ(BufferLoopCount(3), 3u);
    EXPECT_EQ(BufferLoopCount(-2), 0u) << "other negative counts play once";
    struct Case
    {
        float seconds;
        uint32_t rate;
        uint32_t begin;
    };
    // Start frames round down to a multiple of 128: 44100 to 44032, 11025 to 11008, 441 to 384,
    // 120000 to 119936; negative and NaN times give 0.
    for (const Case& c : {Case{1.0f, 44100, 44032}, Case{0.5f, 22050, 11008}, Case{0.01f, 44100, 384},
                          Case{2.5f, 48000, 119936}, Case{-1.0f, 44100, 0}, Case{NAN, 44100, 0}})
        EXPECT_EQ(BufferPlayBegin(c.seconds, c.rate), c.begin) << c.seconds << " s at " << c.rate;
}

TEST(XA2Sound, PausesResumesStopsRestartsAndPlaysOut)
{
    OutputRig rig;
    XA2Sound* sound = rig.Load(WavDecoder(Ramp(4800), 48000, 1));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetSourceVoice(), nullptr);
    // 4800 frames at 48000 Hz last 0.1 s.
    EXPECT_FLOAT_EQ(sound->GetLength(), 0.1f);
    EXPECT_EQ(sound->GetPlayTime(), 0.0f);

    sound->Play(0);
    // A ramp starting at 1 puts about 1000 in the thousandth frame; the tolerance of 2 allows for
    // the glide.
    EXPECT_NEAR(FrameOf(rig.PumpLast(1000)), 1000, 2);
    sound->Pause();
    EXPECT_TRUE(sound->IsPlaying()) << "a paused voice keeps its buffer";
    EXPECT_EQ(rig.PumpLast(500), 0.0f);
    sound->Play(0);
    EXPECT_NEAR(FrameOf(rig.PumpLast(1000)), 2000, 2) << "resumed where it stopped";

    sound->Stop();
    EXPECT_EQ(sound->GetSourceVoice(), nullptr);
    sound->Play(0);
    EXPECT_NEAR(FrameOf(rig.PumpLast(1000)), 1000, 2) << "a new voice from the start";
    // 4000 more frames pass the remaining 3800, so the sound has played out.
    rig.sink->Pump(4000);
    EXPECT_FALSE(sound->IsPlaying()) << "played out";

    // From a start time, on a multiple of 128 frames: 0.01 s at 48000 Hz is 480, so 384.
    sound->PlayFrom(0.01f);
    EXPECT_NEAR(FrameOf(rig.PumpLast(1000)), 384 + 1000, 2);
}

TEST(XA2Sound, LoopCountsDecideHowLongItPlays)
{
    OutputRig rig;
    struct Case
    {
        int32_t loops;
        uint32_t frames; // pumped before it is asked
        bool playing;
    };
    // 128 frames a pass.
    const Case cases[] = {{0, 200, false},   {-2, 200, false},   {2, 300, true},     {2, 500, false},
                          {-1, 40000, true}, {300, 32000, true}, {300, 33000, false}};
    for (const Case& c : cases)
    {
        XA2Sound* sound = rig.Load(WavDecoder(Ramp(128), 48000, 1));
        sound->Play(c.loops);
        rig.sink->Pump(c.frames);
        EXPECT_EQ(sound->IsPlaying(), c.playing) << c.loops << " loops after " << c.frames << " frames";
        rig.Release(sound);
    }
}

// The output level of a constant sound 3D-placed at a point straight ahead.
class Placed
{
public:
    explicit Placed(uint16_t channels = 1)
    {
        // The listener is added before the sound is loaded and made 3D; the destructor removes it.
        rig.device.AddListener(&listener);
        sound = rig.Load(WavDecoder(Level(4800, 16384, channels), 48000, channels));
        sound->Enable3D(0);
    }
    ~Placed() { rig.device.RemoveListener(&listener); }

    // Left and right output after the placement has glided in.
    std::pair<float, float> At(const krVertex& position)
    {
        sound->SetPosition(position, krVertex::Zero);
        if (!sound->IsPlaying()) sound->Play(-1);
        // The first call starts a looping play; Update applies the new placement and the 512-frame
        // pump lets the gain settle.
        rig.device.Update(0.0f);
        const std::span<const float> out = rig.sink->Pump(512);
        return {out[out.size() - 2], out[out.size() - 1]};
    }

    OutputRig rig;
    TestListener listener;
    XA2Sound* sound = nullptr;
};

TEST(XA2Sound, TheMinMaxCurveIsFullToMinHalfBetweenAndSilentFromMax)
{
    Placed placed;
    const float full = placed.At({0, 0, 50}).first;
    EXPECT_GT(full, 0.1f);
    struct Case
    {
        float distance;
        float share;
    };
    // With the default min 100 and max 1000, 550 lies midway and gets half the level.
    for (const Case& c : {Case{100, 1.0f}, Case{550, 0.5f}, Case{1000, 0.0f}, Case{5000, 0.0f}})
        EXPECT_NEAR(placed.At({0, 0, c.distance}).first / full, c.share, 0.01) << c.distance;

    // Out of order the distances still make a falling curve.
    placed.sound->SetMinMax(1000, 100);
    EXPECT_NEAR(placed.At({0, 0, 550}).first / full, 0.5f, 0.01);
    // Without a listener the last placement stays.
    placed.rig.device.RemoveListener(&placed.listener);
    // Position 50 would be full, so half shows the level from 550 was kept.
    EXPECT_NEAR(placed.At({0, 0, 50}).first / full, 0.5f, 0.01);
}

TEST(XA2Sound, AStereoSoundIsPlacedAsItsMonoMix)
{
    Placed mono;
    Placed stereo(2);
    const auto [monoLeft, monoRight] = mono.At({0, 0, 50});
    const auto [left, right] = stereo.At({0, 0, 50});
    EXPECT_NEAR(left, right, 1e-4) << "its left channel alone, heard in the middle";
    // Level fills only the first channel, so the mono mix carries half of it.
    EXPECT_NEAR(left, monoLeft / 2, 1e-3);
}

TEST(XA2Sound, TheNearestListenerPlacesTheSoundTheEarliestWinningTies)
{
    Placed placed;
    TestListener right; // the sound is on this one's left
    placed.listener.position = {-100, 0, 0};
    right.position = {100, 0, 0};
    placed.rig.device.AddListener(&right);
    // Both listeners are 100 away, a tie, so the first added wins and the sound is on its right.
    const auto [left, rightGain] = placed.At({0, 0, 0});
    EXPECT_GT(rightGain, 2 * left) << "heard from the first listener, on its right";
    right.position = {50, 0, 0};
    const auto [nearLeft, nearRight] = placed.At({0, 0, 0});
    EXPECT_GT(nearLeft, 2 * nearRight) << "the nearer listener wins";
    placed.rig.device.RemoveListener(&right);
}

TEST(XA2Sound, DopplerRisesTowardsTheListenerFallsAwayAndIsClamped)
{
    Placed placed;
    auto ratio = [&](float speed, float pitch)
    {
        placed.sound->SetPitch(pitch);
        // Negative speed moves the source at z 500 towards the listener at the origin.
        placed.sound->SetPosition({0, 0, 500}, {0, 0, speed});
        placed.rig.device.Update(0.0f);
        return placed.sound->GetSourceVoice()->GetFrequencyRatio();
    };
    placed.At({0, 0, 500});
    EXPECT_GT(ratio(-1000, 1.0f), 1.01f);
    EXPECT_LT(ratio(1000, 1.0f), 0.99f);
    EXPECT_FLOAT_EQ(ratio(0, 1.5f), 1.5f);
    // 1.5 times the Doppler rise would pass 2, so the ratio is clamped there.
    EXPECT_LE(ratio(-16000, 1.5f), 2.0f) << "Doppler times pitch stays within the voice's limit";
    EXPECT_GT(ratio(-16000, 1.5f), 1.9f);

    // Off 3D the pitch goes to the voice at once.
    placed.sound->Disable3D();
    placed.sound->SetPitch(0.5f);
    EXPECT_FLOAT_EQ(placed.sound->GetSourceVoice()->GetFrequencyRatio(), 0.5f);
}

TEST(XA2Sound, ClonesShareTheSampleAndKeepOnly3D)
{
    OutputRig rig;
    XA2Sound* sound = rig.Load(WavDecoder(Ramp(480), 48000, 1));
    sound->Enable3D(2);
    sound->SetMinMax(1, 2);
    sound->SetPitch(1.5f);
    sound->SetFadeIn(0.00005f);
    EXPECT_EQ(sound->GetFadeInRate(), 0.0f);
    sound->SetFadeIn(2.0f);
    // A 2 s fade-in gives 0.5, its reciprocal.
    EXPECT_EQ(sound->GetFadeInRate(), 0.5f);

    auto* clone = static_cast<XA2Sound*>(sound->Clone());
    rig.sounds.push_back(clone);
    EXPECT_EQ(clone->GetSample(), sound->GetSample());
    // The original and the clone.
    EXPECT_EQ(sound->GetSample()->References(), 2);
    EXPECT_TRUE(clone->Is3D());
    float min = 0, max = 0;
    clone->GetMinMax(min, max);
    // The clone has the default 100 and 1000 and rolloff 60, not the values set above; only 3D
    // carries over.
    EXPECT_EQ(min, 100.0f);
    EXPECT_EQ(max, 1000.0f);
    EXPECT_EQ(clone->GetRolloffScale(), 60.0f);
    EXPECT_EQ(clone->GetFadeInRate(), 0.0f);

    // A fade-in never advances: the sound stays silent, as its users expect nothing else.
    sound->Play(0);
    EXPECT_EQ(rig.PumpLast(256), 0.0f);
}

TEST(XA2Sound, VolumeFollowsTheGroupsAndTheMasterVolume)
{
    OutputRig rig;
    XA2Sound* sound = rig.Load(WavDecoder(Level(48000, 16384), 48000, 1));
    krVolumeGroup group;
    group.SetVolume(0.8f);
    group.AddChild(sound);
    sound->SetVolume(0.5f);
    sound->Play(0);
    // 16384 is 0.5 in float, times group 0.8 and sound 0.5 gives 0.2; master 0.5 halves it, and
    // leaving the group leaves 0.5 * 0.5 * 0.5.
    EXPECT_NEAR(rig.PumpLast(512), 0.5f * 0.4f, 1e-4);
    EXPECT_EQ(sound->GetVolume(), 0.5f);
    rig.device.SetMasterVolume(0.5f);
    EXPECT_NEAR(rig.PumpLast(512), 0.5f * 0.2f, 1e-4);
    group.RemoveChild(sound);
    EXPECT_NEAR(rig.PumpLast(512), 0.5f * 0.25f, 1e-4);
}

TEST(XA2Listeners, FrontAndTopFollowTheConjugateOrientation)
{
    audio::Listener3D placement;
    OrientListener(krQuaternion::Identity, placement);
    EXPECT_FLOAT_EQ(placement.front.z, 1.0f);
    EXPECT_FLOAT_EQ(placement.top.y, 1.0f);
    // A quarter turn about y.
    const float s = std::sqrt(0.5f);
    // The conjugate of this turn takes the front from +z to -x and leaves the top on +y.
    OrientListener({0, s, 0, s}, placement);
    EXPECT_NEAR(placement.front.x, -1.0f, 1e-6);
    EXPECT_NEAR(placement.front.z, 0.0f, 1e-6);
    EXPECT_NEAR(placement.top.y, 1.0f, 1e-6);

    XA2Listeners listeners;
    TestListener a, b;
    audio::Listener3D nearest;
    // An empty list finds nothing, and removing a listener that was never added changes nothing.
    EXPECT_FALSE(listeners.FindNearest(krVertex::Zero, nearest));
    listeners.Remove(&a);
    listeners.Add(&a);
    listeners.Add(&b);
    a.position = {0, 0, 5};
    b.position = {0, 0, -5};
    // The positions are set before Update so that FindNearest sees them.
    listeners.Update();
    ASSERT_TRUE(listeners.FindNearest(krVertex::Zero, nearest));
    EXPECT_EQ(nearest.position.z, 5.0f) << "the earliest of equals";
    ASSERT_TRUE(listeners.FindNearest({0, 0, -4}, nearest));
    EXPECT_EQ(nearest.position.z, -5.0f);
    listeners.Remove(&a);
    EXPECT_EQ(listeners.Count(), 1u);
}

} // namespace
