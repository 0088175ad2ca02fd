// The car's layered engine sound: its definition read and its sounds made, the
// inputs normalised and smoothed, which recordings play how loud and at what
// pitch, the gear click; and definitions that must not hurt it.
#include "game/car/state/sounds/krEngineSound.h"
#include "engine/core/config/krVariables.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/sound/EngineSoundWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace enginesound;

// A sound that keeps what the engine sound did to it.
class TrackedSound : public krSound
{
public:
    // Keeps the name of the file it was made from, so the tests can match each made sound to the
    // path the engine sound asked for.
    explicit TrackedSound(const krString& from) : file(from) {}

    // Returns a new TrackedSound with the same file and none of the recorded plays, stops, pitch
    // or position.
    krSound* Clone() override { return new TrackedSound(file); }
    krSoundDecoder* GetStream() const override { return nullptr; }
    // Records each loop count in call order: the layer sounds are expected to show -1 for looping
    // and the gear click 0 for a single play.
    void Play(int32_t loopCount) override
    {
        plays.push_back(loopCount);
        playing = true;
    }
    void Pause() override { playing = false; }
    // Counted so the click test can check that exactly one stop reached the click.
    void Stop() override
    {
        ++stops;
        playing = false;
    }
    void SetPitch(float ratio) override { pitch = ratio; }
    void PlayFrom(float) override {}
    float GetPlayTime() const override { return 0.0f; }
    float GetLength() const override { return 0.0f; }
    bool IsPlaying() const override { return playing; }
    // A curve of -1 marks a sound as not positional; the load test expects every made sound to
    // hold curve mode 1 instead.
    void Disable3D() override { curve = -1; }
    void Enable3D(int32_t curveMode) override { curve = curveMode; }
    void SetFadeIn(float) override {}
    void SetFadeOut(float) override {}
    void SetMinMax(float, float) override {}
    void GetMinMax(float&, float&) const override {}
    // Kept so the load test can check that the engine sound scaled each sound's rolloff to 100.
    void SetRolloffScale(float scale) override { rolloff = scale; }
    float GetRolloffScale() const override { return rolloff; }
    // Only the first vertex is kept; the tests read back the x and y of the position handed to
    // Update.
    void SetPosition(const krVertex& at, const krVertex&) override { position = at; }
    const krVertex& GetPosition() const override { return position; }

    // These fields are the record each test inspects after the engine sound has driven the sound.
    krString file;
    std::vector<int32_t> plays;
    int32_t stops = 0;
    bool playing = false;
    float pitch = 1.0f;
    int32_t curve = -1;
    float rolloff = 0.0f;
    krVertex position;
};

// Hands out TrackedSounds and lists them in `made` in creation order: layer sounds in definition
// order, then the gear click.
class EngineAudio : public krRecordingAudio
{
public:
    krSound* CreateSound(krSoundSource& source) override
    {
        auto* sound = new TrackedSound(source.file);
        made.push_back(sound);
        return sound;
    }
    void ReleaseSound(krSound* sound) override
    {
        // The pointer leaves `made` before it is deleted, so `made` lists only sounds not yet
        // released and never a dangling one.
        std::erase(made, static_cast<TrackedSound*>(sound));
        delete sound;
    }
    std::vector<TrackedSound*> made;
};

// Every Load through the fixture writes its text to this one path; Errors counts only the messages
// that name it.
constexpr const char16_t* kFile = u"Audio\\NewEngineSounds\\Test.XML";
// The master volume given at load; a sound playing alone at full strength with no envelopes has
// exactly this own volume.
constexpr float kMaster = 0.8f;

// One layer on an rpm of 0 to 1 with the given sounds.
Definition OneLayer(std::vector<Sound> sounds, std::vector<Envelope> envelopes = {})
{
    Definition definition;
    // The single parameter is named RPM with range 0 to 1, so rpm inputs reach the sounds without
    // scaling.
    definition.parameters = {{"RPM", 0.0f, 1.0f}};
    definition.layers = {{"Engine", "RPM", std::move(sounds), std::move(envelopes)}};
    return definition;
}

class EngineSoundTest : public ::testing::Test
{
protected:
    EngineSoundTest()
    {
        // The sound factory is shared by all tests, so default loaders are added only while it has
        // none.
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
    }
    // Puts back the variables copied when the fixture was built, so a V1 set by one test cannot
    // change the next.
    ~EngineSoundTest() override { krVariables = saved_; }

    std::unique_ptr<krEngineSound> Load(const std::string& text)
    {
        // Each call replaces the text held at kFile, so the same fixture can load several
        // definitions in turn.
        files.Put(kFile, text);
        return LoadFile();
    }
    std::unique_ptr<krEngineSound> Load(const Definition& definition)
    {
        return Load(WriteDefinition(definition));
    }
    std::unique_ptr<krEngineSound> LoadFile()
    {
        // The engine sound gets its sounds from the fixture's audio and joins them to the
        // fixture's volume group.
        auto engine = std::make_unique<krEngineSound>(&audio);
        engine->Load(krString(kFile), &group, kMaster);
        return engine;
    }
    static void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }
    // The rpm follows its input at once.
    static void FollowAtOnce() { Set(u"V1", u"1"); }
    // The inputs are rpm, speed and a zero load. The first vertex becomes the sounds' position,
    // which is why tests read back x 1 and y 2.
    static void Update(krEngineSound& engine, float rpm, float speed = 0.0f, float dt = 0.01f)
    {
        const float inputs[3] = {rpm, speed, 0.0f};
        engine.Update(krVariables, dt, {1.0f, 2.0f, 3.0f, 0.0f}, krVertex::Zero, inputs);
    }
    static TrackedSound& Voice(krEngineSound& engine, size_t layer, size_t sound)
    {
        // The cast holds only because EngineAudio makes every sound as a TrackedSound.
        return *static_cast<TrackedSound*>(engine.layers[layer].sounds[sound].sound);
    }
    int Errors() const { return console.Count(u"EngineSound error in Audio\\NewEngineSounds\\Test.XML"); }

    MemoryFileSystem files;
    EngineAudio audio;
    krVolumeGroup group;
    ConsoleCapture console;

private:
    // Copied at construction, before any test body sets V1 or other variables.
    krPropertyTable saved_ = krVariables;
};

TEST_F(EngineSoundTest, LoadReadsTheDefinitionAndMakesItsSounds)
{
    // The second and third numbers are start and width: A covers 0 to 0.6 with autopitch,
    // reference 0.5 and zero 0.25; B covers 0.4 to 1.0.
    Definition definition = OneLayer({{"A.WAV", 0.0f, 0.6f, true, 0.5f, 0.25f}, {"B.WAV", 0.4f, 0.6f}},
                                     {{"Load", "Pitch", {{0.0f, 1.0f}, {1.0f, 2.0f}}}});
    // Only RPM and Speed are declared, so the Load parameter keeps an empty name.
    definition.parameters.push_back({"Speed", 0.0f, 200.0f});
    // The lower-case "speed" still binds to the Speed parameter (checked below), so the binding
    // ignores case.
    definition.layers.push_back(
        {"Road", "speed", {{"Road.WAV", 0.0f, 1.0f}}, {{"RPM", "Volume", {{0.5f, 0.5f}}}}});
    // Each sound file must exist for its sound to be made. Layer sounds are looked up under
    // Audio\NewEngineSounds, while the click comes from Audio\GearClick.wav.
    for (const char16_t* name : {u"Audio\\NewEngineSounds\\A.WAV", u"Audio\\NewEngineSounds\\B.WAV",
                                 u"Audio\\NewEngineSounds\\Road.WAV", u"Audio\\GearClick.wav"})
        files.Put(name, "");
    const auto engine = Load(definition);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(engine->masterVolume, kMaster);
    EXPECT_EQ(engine->parameters[krEngineSound::kRpm].max, 1.0f);
    EXPECT_EQ(engine->parameters[krEngineSound::kSpeed].name.View(), u"Speed");
    EXPECT_EQ(engine->parameters[krEngineSound::kSpeed].max, 200.0f);
    EXPECT_TRUE(engine->parameters[krEngineSound::kLoad].name.IsEmpty());
    ASSERT_EQ(engine->layers.size(), 2u);
    const krEngineSound::Layer& first = engine->layers[0];
    ASSERT_EQ(first.sounds.size(), 2u);
    EXPECT_EQ(first.parameter, krEngineSound::kRpm);
    EXPECT_TRUE(first.sounds[0].autopitch);
    EXPECT_EQ(first.sounds[0].referencePitch, 0.5f);
    EXPECT_EQ(first.sounds[0].zeroPitch, 0.25f);
    // A fades out where B begins; B fades in until A ends.
    EXPECT_EQ(first.sounds[0].fadeOutStart, 0.4f);
    // Nothing overlaps A's start, so A has no fade-in and fadeInEnd stays at its start, 0.
    EXPECT_EQ(first.sounds[0].fadeInEnd, 0.0f);
    EXPECT_EQ(first.sounds[1].fadeOutStart, 1.0f);
    EXPECT_EQ(first.sounds[1].fadeInEnd, 0.6f);
    ASSERT_EQ(first.envelopes.size(), 1u);
    EXPECT_EQ(first.envelopes[0].parameter, krEngineSound::kLoad);
    EXPECT_EQ(first.envelopes[0].variable, krEngineSound::kPitch);
    EXPECT_EQ(first.envelopes[0].points.size(), 2u);
    EXPECT_EQ(engine->layers[1].parameter, krEngineSound::kSpeed);
    EXPECT_EQ(engine->layers[1].envelopes[0].variable, krEngineSound::kVolume);

    // Positional, scaled by 100, in the car's group; the click louder.
    ASSERT_EQ(audio.made.size(), 4u);
    // The made order is every layer sound in definition order, with the gear click last.
    const std::u16string files[] = {u"Audio\\NewEngineSounds\\A.WAV", u"Audio\\NewEngineSounds\\B.WAV",
                                    u"Audio\\NewEngineSounds\\Road.WAV", u"Audio\\GearClick.wav"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(audio.made[i]->file.View(), files[i]);
        EXPECT_EQ(audio.made[i]->curve, 1);
        EXPECT_EQ(audio.made[i]->rolloff, 100.0f);
        EXPECT_EQ(audio.made[i]->GetParent(), &group);
    }
    EXPECT_EQ(engine->gearClick, audio.made[3]);
    // The click is given an own volume of 1.5, louder than the layer sounds' master 0.8.
    EXPECT_EQ(engine->gearClick->GetOwnVolume(), 1.5f);

    // Start plays every layer sound on a loop, but it does not play the click.
    engine->Start();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(audio.made[i]->plays, std::vector<int32_t>{-1});
    EXPECT_TRUE(audio.made[3]->plays.empty());
}

TEST_F(EngineSoundTest, InputsNormaliseToTheirRanges)
{
    // Torque is no known parameter and is expected to pass without an error; LOAD has the
    // one-value range 3 to 3.
    const auto engine =
        Load("<E><Parameter Name='rpm' Min='1000' Max='5000'/>"
             "<Parameter Name='LOAD' Min='3' Max='3'/><Parameter Name='Torque' Max='9'/></E>");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        int32_t parameter;
        float input;
        float normalised;
    } cases[] = {
        {krEngineSound::kRpm, 500.0f, 0.0f},
        {krEngineSound::kRpm, 1000.0f, 0.0f},
        {krEngineSound::kRpm, 3000.0f, 0.5f},
        {krEngineSound::kRpm, 5000.0f, 1.0f},
        {krEngineSound::kRpm, inf, 1.0f},
        {krEngineSound::kRpm, nan, 0.0f},
        // Undeclared, and a range of one value.
        {krEngineSound::kSpeed, 50.0f, 0.0f},
        {krEngineSound::kLoad, 4.0f, 0.0f},
    };
    // For example, 3000 maps to (3000 − 1000) / (5000 − 1000) = 0.5. Inputs outside the range
    // clamp, infinity clamps to 1, and NaN gives 0. An undeclared parameter or a one-value range
    // also gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(engine->Normalise(c.parameter, c.input), c.normalised) << c.parameter << " " << c.input;
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EngineSoundTest, TheRpmFollowsAtTheRateOfV1AndTheLoadFollowsTheRpmsClimb)
{
    const auto engine = Load(OneLayer({}));
    // The worked step: rpm 0.1 towards 0.6 at 0.1; the load target 1.
    Update(*engine, 0.6f);
    // The rpm moves by 0.1 of its gap: 0.1 + 0.1 × (0.6 − 0.1) = 0.15.
    EXPECT_FLOAT_EQ(engine->values[krEngineSound::kRpm], 0.15f);
    EXPECT_FLOAT_EQ(engine->values[krEngineSound::kLoad], 0.6f);

    const struct
    {
        const char16_t* v1;
        float rpm;
    } rates[] = {{u"1", 0.6f}, {u"0", 0.1f}, {u"2", 0.6f}, {u"-1", 0.1f}};
    // V1 acts as a clamped rate. A rate of 1 jumps to 0.6. A rate of 2 also stops at 0.6 instead
    // of overshooting to 1.1. Rates of 0 and -1 leave the rpm at its starting 0.1.
    for (const auto& rate : rates)
    {
        Set(u"V1", rate.v1);
        // No definition and no audio are needed for Update; setting the rpm range alone lets the
        // input normalise.
        krEngineSound fresh(nullptr);
        fresh.parameters[krEngineSound::kRpm] = {krString(u"RPM"), 0.0f, 1.0f};
        Update(fresh, 0.6f);
        EXPECT_FLOAT_EQ(fresh.values[krEngineSound::kRpm], rate.rpm) << &rate - rates;
    }

    // A steady rpm lets the load settle at 0.5; a climbing one lifts it, a
    // falling one lowers it.
    Set(u"V1", u"0.1");
    krEngineSound steady(nullptr);
    steady.parameters[krEngineSound::kRpm] = {krString(u"RPM"), 0.0f, 1.0f};
    // At 0.01 s steps with rate 0.1, 400 steps bring the rpm to 0.3, so no climb is left to lift
    // the load.
    for (int i = 0; i < 400; ++i)
        Update(steady, 0.3f);
    EXPECT_NEAR(steady.values[krEngineSound::kLoad], 0.5f, 1e-3f);
    // A single step towards 0.9 is enough to push the load above its settled value.
    Update(steady, 0.9f);
    EXPECT_GT(steady.values[krEngineSound::kLoad], 0.5f);
    // The rpm settles at 0.9 first, so the next check measures only the fall.
    for (int i = 0; i < 400; ++i)
        Update(steady, 0.9f);
    Update(steady, 0.1f);
    EXPECT_LT(steady.values[krEngineSound::kLoad], 0.5f);
}

TEST_F(EngineSoundTest, ASoundPlaysInItsIntervalOpenAtTheStartClosedAtTheEnd)
{
    // With rate 1, each Update puts the rpm exactly at its input, so each step tests the interval
    // edge itself.
    FollowAtOnce();
    const auto engine = Load(OneLayer({{"A.WAV", 0.0f, 0.5f}}));
    TrackedSound& a = Voice(*engine, 0, 0);
    const struct
    {
        float v;
        bool playing;
    } steps[] = {{0.0f, false}, {0.25f, true}, {0.5f, true}, {0.6f, false}, {0.0f, false}, {0.1f, true}};
    for (const auto& step : steps)
    {
        // The sequence 0, 0.25, 0.5, 0.6, 0, 0.1 shows that 0 is outside A's interval, 0.5 is
        // inside, and A restarts after it left.
        Update(*engine, step.v);
        EXPECT_EQ(a.playing, step.playing) << step.v;
        if (step.playing)
        {
            // With no other sound and no envelope, a playing sound's volume is the master volume.
            EXPECT_FLOAT_EQ(a.GetOwnVolume(), kMaster) << step.v;
        }
    }
    // It loops from the start each time it comes back.
    EXPECT_EQ(a.plays, (std::vector<int32_t>{-1, -1}));
    // The y of 2 comes from the vertex {1, 2, 3} that Update passes.
    EXPECT_EQ(a.GetPosition().y, 2.0f);
}

TEST_F(EngineSoundTest, OverlappingSoundsCrossFadeAtEqualPower)
{
    FollowAtOnce();
    const auto engine = Load(OneLayer({{"A.WAV", 0.0f, 0.6f}, {"B.WAV", 0.4f, 0.6f}}));
    TrackedSound& a = Voice(*engine, 0, 0);
    TrackedSound& b = Voice(*engine, 0, 1);
    // The overlap runs from 0.4 to 0.6, so 0.5 is its middle, where each sound gets √0.5 of the
    // master.
    Update(*engine, 0.5f);
    EXPECT_FLOAT_EQ(a.GetOwnVolume(), std::sqrt(0.5f) * kMaster);
    EXPECT_FLOAT_EQ(b.GetOwnVolume(), std::sqrt(0.5f) * kMaster);
    // Anywhere in the overlap, the squares of the two volumes add up to the master squared.
    for (float v : {0.41f, 0.45f, 0.55f, 0.59f})
    {
        Update(*engine, v);
        const float power = a.GetOwnVolume() * a.GetOwnVolume() + b.GetOwnVolume() * b.GetOwnVolume();
        EXPECT_NEAR(power, kMaster * kMaster, 1e-5f) << v;
    }
    // At 0.3, before B's start, A plays at full master volume and B has stopped.
    Update(*engine, 0.3f);
    EXPECT_FLOAT_EQ(a.GetOwnVolume(), kMaster);
    EXPECT_FALSE(b.playing);
}

TEST_F(EngineSoundTest, AutopitchRisesFromZeropitchToOneAtReferencepitch)
{
    FollowAtOnce();
    const auto engine = Load(OneLayer({{"A.WAV", 0.0f, 1.0f, true, 0.8f, 0.5f},
                                       {"B.WAV", 0.0f, 1.0f, true, 0.0f, 0.5f},
                                       {"C.WAV", 0.0f, 1.0f, false, 0.8f, 0.5f}},
                                      {{"RPM", "Pitch", {{0.0f, 2.0f}}}}));
    // At 0.4, half of A's reference pitch 0.8, A's autopitch lies halfway from its zero pitch 0.5
    // up to 1, which gives 0.75.
    Update(*engine, 0.4f);
    // Times the constant pitch envelope.
    EXPECT_FLOAT_EQ(Voice(*engine, 0, 0).pitch, 0.75f * 2.0f);
    // A reference pitch of 0 turns autopitch off.
    EXPECT_FLOAT_EQ(Voice(*engine, 0, 1).pitch, 2.0f);
    // C has autopitch off, so only the constant envelope value 2 applies.
    EXPECT_FLOAT_EQ(Voice(*engine, 0, 2).pitch, 2.0f);
}

TEST_F(EngineSoundTest, EnvelopesHoldTheirEndsAndInterpolateBetweenPoints)
{
    krEngineSound::Envelope envelope;
    envelope.points = {{0.2f, 1.0f}, {0.5f, 3.0f}, {0.8f, 2.0f}};
    // 0.35 lies halfway between (0.2, 1) and (0.5, 3), giving 2. 0.65 lies halfway from 3 down to
    // 2, giving 2.5. Beyond the end points the end values hold.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f},  {0.2f, 1.0f}, {0.35f, 2.0f}, {0.5f, 3.0f},
                                             {0.65f, 2.5f}, {0.8f, 2.0f}, {1.0f, 2.0f}};
    for (auto [u, value] : cases)
        EXPECT_FLOAT_EQ(krEngineSound::Evaluate(envelope, u), value) << u;
    // A single point gives its value at every input.
    envelope.points = {{0.7f, 4.0f}};
    EXPECT_EQ(krEngineSound::Evaluate(envelope, 0.1f), 4.0f);
    envelope.points.clear();
    // An envelope with no points gives 1, which leaves what it multiplies unchanged.
    EXPECT_EQ(krEngineSound::Evaluate(envelope, 0.1f), 1.0f);

    // Two volume envelopes multiply; points out of order are put in order.
    FollowAtOnce();
    const auto engine =
        Load(OneLayer({{"A.WAV", 0.0f, 1.0f}},
                      {{"RPM", "Volume", {{1.0f, 1.0f}, {0.0f, 0.0f}}}, {"RPM", "bogus", {{0.0f, 0.5f}}}}));
    Update(*engine, 0.5f);
    // The points given as (1, 1), (0, 0) are stored sorted by x.
    EXPECT_EQ(engine->layers[0].envelopes[0].points[0].x, 0.0f);
    // After sorting, the first envelope gives 0.5 at 0.5. The "bogus" envelope's constant 0.5 also
    // multiplies the volume, so the result is 0.25 × master.
    EXPECT_FLOAT_EQ(Voice(*engine, 0, 0).GetOwnVolume(), 0.5f * 0.5f * kMaster);
}

TEST_F(EngineSoundTest, QueuedClicksMergeIntoOneAFifthOfASecondLater)
{
    // Without layers the engine is silent, yet it clicks.
    const auto engine = Load("<EngineSound/>");
    // The cast holds because EngineAudio made the click as well.
    TrackedSound& click = *static_cast<TrackedSound*>(engine->gearClick);
    // 1/64 is exact in binary, so summing steps gives elapsed times with no rounding drift.
    const float dt = 1.0f / 64.0f;
    engine->QueueGearClick();
    float elapsed = 0.0f;
    // Four steps run (0 to 3/64), so the second queue comes at 0.0625 s.
    for (; elapsed < 0.05f; elapsed += dt)
        Update(*engine, 0.0f, 0.0f, dt);
    engine->QueueGearClick();
    const float queued = elapsed;
    float played = -1.0f;
    // 40 steps cover 0.625 s, well past the wait being measured.
    for (int i = 0; i < 40; ++i)
    {
        Update(*engine, 0.0f, 0.0f, dt);
        elapsed += dt;
        if (played < 0.0f && !click.plays.empty()) played = elapsed;
    }
    // Both queues end in one play with loop count 0 and one stop. The play comes 0.1 s to 0.1 s +
    // dt after the second queue, so the later queue sets the time.
    EXPECT_EQ(click.plays, std::vector<int32_t>{0});
    EXPECT_EQ(click.stops, 1);
    EXPECT_GE(played - queued, 0.1f);
    EXPECT_LE(played - queued, 0.1f + dt);
    // The click is placed at the x of 1 passed by Update.
    EXPECT_EQ(click.GetPosition().x, 1.0f);
}

// Definitions that are refused (one error line, what was read before kept)
// or read with the safe fallbacks; nothing gives a sound a volume or pitch
// that is not a number.
TEST_F(EngineSoundTest, HostileDefinitionsKeepTheSoundsFinite)
{
    const std::string good = WriteDefinition(OneLayer({{"A.WAV", 0.0f, 0.6f}, {"B.WAV", 0.4f, 0.6f}}));
    // A sound name of 2^20 characters, expected to be refused with one error and no layers.
    std::string bigAttribute = "<E><Layer/><Sound Name='" + std::string(1 << 20, 'A') + "'/></E>";
    // 100,000 points in one envelope, beyond kMaxEngineSoundPoints: one error, while the layer and
    // the points up to the cap are kept.
    std::string manyPoints = "<E><Layer/><Sound Width='1'/><Envelope/>";
    for (int i = 0; i < 100000; ++i)
        manyPoints += "<Point/>";
    manyPoints += "</E>";
    const struct
    {
        const char* name;
        std::string text;
        int errors;
        size_t layers;
    } cases[] = {
        {"empty", "", 1, 0},
        {"malformed after good layers", good.substr(0, good.size() - 8) + "<Layer Name='x'", 1, 1},
        {"entity bomb",
         "<!DOCTYPE E [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]><E><Layer Name='&c;'/></E>",
         1, 0},
        {"1 MB attribute", bigAttribute, 1, 0},
        {"100,000 points", manyPoints, 1, 1},
        {"numbers that are not finite",
         "<E><Parameter Name='RPM' Min='nan' Max='inf'/><Layer/><Sound X='nan' Width='inf' Autopitch='1' "
         "Referencepitch='inf' Zeropitch='-inf'/><Envelope Variable='Pitch'><Point X='nan' Value='inf'/>"
         "</Envelope></E>",
         0, 1},
        {"huge numbers",
         "<E><Parameter Name='RPM' Min='-3e38' Max='3e38'/><Layer/><Sound X='-3e38' Width='3e38' "
         "Autopitch='1' Referencepitch='1e-38' Zeropitch='3e38'/><Envelope><Point Value='3e38'/></Envelope>"
         "<Envelope><Point Value='3e38'/></Envelope></E>",
         0, 1},
        {"Min equal to Max", "<E><Parameter Name='RPM' Min='5' Max='5'/><Layer/><Sound Width='1'/></E>", 0,
         1},
        {"points out of order",
         "<E><Layer/><Sound Width='1'/><Envelope><Point X='0.9' Value='1'/><Point X='0.1' Value='2'/>"
         "<Point X='0.5' Value='3'/><Point X='0.5' Value='4'/></Envelope></E>",
         0, 1},
        {"orphans", "<E><Sound Width='1'/><Envelope/><Point/><Layer/><Point Value='7'/></E>", 0, 1},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Errors are counted as a difference because the console keeps lines from earlier cases. Each
    // case then runs Start, a click and non-finite inputs before every listed sound is checked.
    for (const auto& c : cases)
    {
        const int before = Errors();
        const auto engine = Load(c.text);
        EXPECT_EQ(Errors() - before, c.errors) << c.name;
        EXPECT_EQ(engine->layers.size(), c.layers) << c.name;
        engine->Start();
        engine->QueueGearClick();
        // The same value feeds both rpm and speed, so NaN and infinities reach both parameters.
        for (float rpm : {0.0f, 0.5f, 1.0f, nan, inf, -inf, 0.3f})
            Update(*engine, rpm, rpm);
        for (TrackedSound* sound : audio.made)
        {
            EXPECT_TRUE(std::isfinite(sound->GetOwnVolume())) << c.name;
            EXPECT_TRUE(std::isfinite(sound->pitch)) << c.name;
        }
    }
    // The orphans joined nothing; the cap kept its points.
    EXPECT_EQ(Load(cases[9].text)->layers[0].envelopes.size(), 0u);
    // The capped envelope holds exactly kMaxEngineSoundPoints points.
    EXPECT_EQ(Load(manyPoints)->layers[0].envelopes[0].points.size(), size_t(kMaxEngineSoundPoints));
}

TEST_F(EngineSoundTest, AMissingDefinitionSaysSoAndLeavesTheClick)
{
    // Made without the fixture's Load, with no volume group and a master volume of 1.
    auto engine = std::make_unique<krEngineSound>(&audio);
    engine->Load(krString(u"Audio\\NewEngineSounds\\Missing.XML"), nullptr, 1.0f);
    EXPECT_EQ(console.Count(u"EngineSound error in Audio\\NewEngineSounds\\Missing.XML"), 1);
    EXPECT_TRUE(engine->layers.empty());
    // The click is made even when the definition cannot be read.
    ASSERT_NE(engine->gearClick, nullptr);
    // No group was passed, so the click has no parent.
    EXPECT_EQ(engine->gearClick->GetParent(), nullptr);
    // Names that leave the data folders play silence.
    const auto outside = Load(OneLayer({{"..\\..\\Secret.WAV", 0.0f, 1.0f}}));
    // The name climbing out of the data folders gives exactly one console message.
    EXPECT_EQ(console.Count(u"is outside the data folders"), 1);
    EXPECT_EQ(audio.made.size(), 3u);
}
} // namespace

namespace
{
// The demo cars' definition: read whole, and its engine recordings take over
// from each other as the rpm climbs.
TEST_F(EngineSoundTest, TheDemoDefinitionReadsWholeAndItsRecordingsTakeTurns)
{
    // With rate 1, each rpm step lands exactly, so each step's set of playing recordings is exact.
    FollowAtOnce();
    const auto engine = Load(DemoDefinition());
    EXPECT_EQ(Errors(), 0);
    ASSERT_EQ(engine->layers.size(), 2u);
    // The first layer holds one sound fewer than DemoTones lists.
    ASSERT_EQ(engine->layers[0].sounds.size(), DemoTones().size() - 1);
    EXPECT_EQ(engine->layers[1].parameter, krEngineSound::kSpeed);
    const struct
    {
        float rpm;
        bool playing[3];
    } steps[] = {{1000.0f, {true, false, false}},
                 {3300.0f, {true, true, false}},
                 {5000.0f, {false, true, true}},
                 {7000.0f, {false, false, true}}};
    for (const auto& step : steps)
    {
        // Each rpm step is given a speed of 100. At 3300 and 5000 two neighbouring recordings
        // overlap, while at 1000 and 7000 only one end recording plays.
        Update(*engine, step.rpm, 100.0f);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Voice(*engine, 0, i).playing, step.playing[i]) << step.rpm << " " << i;
    }
    // At speed 100 the speed layer's single sound is playing.
    EXPECT_TRUE(Voice(*engine, 1, 0).playing);
}
} // namespace
