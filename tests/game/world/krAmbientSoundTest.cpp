/*
 * Tests the ambient sound emitter against one of two devices: a krOneShotAudio that records
 * one-shots, or a real XA2Audio whose output goes to a RecordingSink. Each test first puts WAV
 * tones under Audio\\Ambient in an in-memory file system. It then installs a device in the global
 * engine, builds an emitter with Emitter and drives it with Step, which sends one krUpdate. A name
 * matching one file gives a looping voice, and a name matching several gives one-shots with pauses
 * between them. TearDown releases the device and puts the effects group's volume back, because a
 * test changes it.
 */
#include "game/world/krAmbientSound.h"

#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/XA2Audio.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "tests/support/doubles/RecordingSink.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krOneShotAudio.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krWaitUntil.h"
#include "tools/sound/SoundWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Encodes a tone of the given length with sound::WriteWav and copies the bytes into a string,
// which is the form MemoryFileSystem::Put takes.
std::string Wav(double seconds)
{
    const sound::Bytes bytes = sound::WriteWav(sound::ToneWav({22050, 1, seconds, 440.0, 0.5}));
    return std::string(bytes.begin(), bytes.end());
}

using OneShotAudio = krOneShotAudio;

class krAmbientSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the default folder and loaders only when none exist, so several tests in one
        // process don't add them twice.
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        SoundVolumeGroup().SetVolume(1.0f);
    }
    void TearDown() override
    {
        // Takes this test's device out of the global engine, so the next test starts without it.
        krEngine::Global().ReleaseDevices();
        SoundVolumeGroup().SetVolume(1.0f);
    }

    // The engine takes ownership of the device, so the returned reference stays valid only until
    // TearDown releases the devices.
    OneShotAudio& UseRecorder()
    {
        auto device = std::make_unique<OneShotAudio>();
        OneShotAudio& made = *device;
        krEngine::Global().Init(nullptr, std::move(device), nullptr);
        return made;
    }
    // The sink factory stores the RecordingSink it makes in sink, so tests can pump it. sink stays
    // null until the device calls the factory.
    XA2Audio& UseOutput()
    {
        auto device = std::make_unique<XA2Audio>(
            [this]
            {
                auto made = std::make_unique<audio::RecordingSink>();
                sink = made.get();
                return made;
            },
            0.005);
        device->Init();
        XA2Audio& made = *device;
        krEngine::Global().Init(nullptr, std::move(device), nullptr);
        return made;
    }
    // Every emitter sits at (1, 2, 3) with distances 10 and 20, and the tests read these values
    // back from the loop and the one-shots. Load resolves the name against the files already put.
    std::unique_ptr<krAmbientSound> Emitter(const char16_t* name)
    {
        auto emitter = std::make_unique<krAmbientSound>(NoRunningGame(), nullptr);
        emitter->position = {1, 2, 3};
        emitter->minDistance = 10.0f;
        emitter->maxDistance = 20.0f;
        emitter->Load(krString(name));
        return emitter;
    }
    static void Step(krAmbientSound& emitter, float dt)
    {
        krUpdateData step{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(emitter, step);
    }

    MemoryFileSystem files;
    ConsoleCapture console;
    audio::RecordingSink* sink = nullptr;
};

TEST_F(krAmbientSoundTest, OneFileLoopsAtThePointInTheEffectsGroupAndGoesWithItsEmitter)
{
    files.Put(u"Audio\\Ambient\\Birds.WAV", Wav(0.2));
    UseOutput();
    auto emitter = Emitter(u"Birds");
    ASSERT_NE(emitter->loop, nullptr);
    EXPECT_TRUE(emitter->loop->IsPlaying());
    // A single Birds file gives a looping voice, whose range and position come from the emitter.
    float min = 0, max = 0;
    emitter->loop->GetMinMax(min, max);
    EXPECT_EQ(min, 10.0f);
    EXPECT_EQ(max, 20.0f);
    EXPECT_EQ(emitter->loop->GetPosition().z, 3.0f);
    EXPECT_EQ(emitter->loop->GetParent(), &SoundVolumeGroup());
    Step(*emitter, 0.5f);
    EXPECT_EQ(emitter->timer, 0.0f) << "a looping emitter plays no one-shots";
    // Destroying the emitter must also take its voice out of the effects group.
    emitter.reset();
    EXPECT_TRUE(SoundVolumeGroup().GetChildren().empty()) << "the voice is released";
}

TEST_F(krAmbientSoundTest, SeveralFilesPlayOneAtATimeWithPausesOfFiveToTenSeconds)
{
    files.Put(u"Audio\\Ambient\\Sea2.WAV", Wav(0.1));
    files.Put(u"Audio\\Ambient\\Sea1.WAV", Wav(0.1));
    files.Put(u"Audio\\Ambient\\Seagull.WAV", Wav(0.1));
    files.Put(u"Audio\\Ambient\\Town.WAV", Wav(0.1));
    OneShotAudio& audio = UseRecorder();
    auto sea = Emitter(u"Sea");
    auto other = Emitter(u"Sea");
    // Three of the four files start with Sea, and Town does not match. Sorting puts Sea1 first
    // even though Sea2 was put first.
    ASSERT_EQ(sea->files.size(), 3u);
    EXPECT_EQ(sea->files[0].View(), u"Audio\\Ambient\\Sea1.WAV") << "sorted, folder kept";
    EXPECT_EQ(sea->loop, nullptr);
    // Halving the group volume shows whether the one-shot takes that volume once or applies it
    // twice.
    SoundVolumeGroup().SetVolume(0.5f);
    SeedRandom(1);
    Step(*sea, 1.0f / 60);
    ASSERT_EQ(audio.oneShots.size(), 1u);
    // The first draw of seed 1 is 41: 41 % 3 = 2.
    EXPECT_EQ(audio.oneShots[0].file, u"Audio\\Ambient\\Seagull.WAV");
    EXPECT_EQ(audio.oneShots[0].volume, 0.5f) << "the group's volume once";
    EXPECT_EQ(audio.oneShots[0].min, 10.0f);
    EXPECT_EQ(audio.oneShots[0].max, 20.0f);
    EXPECT_EQ(audio.oneShots[0].event, sea.get());
    // After a pick, the timer holds kNoEndTimeout until OnFinished sets a pause.
    EXPECT_EQ(sea->timer, krAmbientSound::kNoEndTimeout);
    // Ends come on the audio clock: what they draw must not move the shared
    // sequence, or a seeded race would differ from run to run.
    const uint32_t shared = GetRandomState();
    for (int i = 0; i < 20; ++i)
    {
        sea->OnFinished();
        EXPECT_GE(sea->timer, 5.0f);
        EXPECT_LE(sea->timer, 10.0f);
    }
    EXPECT_EQ(GetRandomState(), shared);
    // 4 s is below the 5 s minimum pause, so no new one-shot starts yet.
    Step(*sea, 4.0f);
    EXPECT_EQ(audio.oneShots.size(), 1u);
    Step(*other, 1.0f / 60);
    EXPECT_EQ(audio.oneShots.size(), 2u) << "each emitter has its own timer";
    const uint32_t afterOthersFirstPick = GetRandomState();
    EXPECT_NE(afterOthersFirstPick, shared);
    // Adding 6.5 s to the earlier 4 s makes 10.5 s, which passes the 10 s maximum pause, so a
    // second pick must happen.
    Step(*sea, 6.5f);
    EXPECT_EQ(audio.oneShots.size(), 3u);
    EXPECT_EQ(GetRandomState(), afterOthersFirstPick) << "a later pick is the emitter's own draw";
    sea.reset();
    // The recorder logs one forget call for the emitter being destroyed.
    ASSERT_EQ(audio.forgotten.size(), 1u);
}

TEST_F(krAmbientSoundTest, AnEmitterDestroyedMidOneShotIsNeverCalledBack)
{
    files.Put(u"Audio\\Ambient\\Bell1.WAV", Wav(0.05));
    files.Put(u"Audio\\Ambient\\Bell2.WAV", Wav(0.05));
    XA2Audio& audio = UseOutput();
    auto emitter = Emitter(u"Bell");
    // Until a loader thread is idle to take the one-shot: the device drops it
    // otherwise, and the emitter hears of no sound.
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            // Resetting the timer on each try makes every Step ask for a one-shot again until a
            // loader takes it.
            emitter->timer = 0.0f;
            Step(*emitter, 0.1f);
            return emitter->sound != nullptr;
        }));
    ASSERT_TRUE(WaitUntil([&] { return audio.TempSoundCount() == 1; }));
    emitter.reset();
    // The sound plays out and the device retires it, calling nobody.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            // Each round pulls 2400 frames from the sink and updates the device, until no temp
            // sound remains.
            sink->Pump(2400);
            audio.Update(0.05f);
            return audio.TempSoundCount() == 0;
        }));
}

TEST_F(krAmbientSoundTest, HostileNamesAndFilesLeaveSilentOrHarmlessEmitters)
{
    // A RIFF header with no wave data after it still leaves a voice in place.
    files.Put(u"Audio\\Ambient\\Broken.WAV", "RIFF not a wave at all");
    files.Put(u"Audio\\Ambient\\Music\\Song.WAV", Wav(0.1));
    UseOutput();
    auto broken = Emitter(u"Broken");
    ASSERT_NE(broken->loop, nullptr) << "a silent voice";
    // A name that climbs with .. and ends in a separator is refused. It gets no files and one
    // console line.
    auto escape = Emitter(u"..\\Ambient\\Music\\");
    EXPECT_TRUE(escape->files.empty());
    EXPECT_EQ(console.Count(u"not a sound name"), 1);
    auto none = Emitter(u"Rain");
    // No file matches Rain, so a step leaves the timer at zero and picks nothing.
    Step(*none, 1.0f);
    EXPECT_EQ(none->timer, 0.0f);
}

TEST_F(krAmbientSoundTest, FiveMultiFileEmittersAllAskInTheFirstStep)
{
    files.Put(u"Audio\\Ambient\\Wind1.WAV", Wav(0.1));
    files.Put(u"Audio\\Ambient\\Wind2.WAV", Wav(0.1));
    OneShotAudio& audio = UseRecorder();
    std::vector<std::unique_ptr<krAmbientSound>> emitters;
    for (int i = 0; i < 5; ++i)
        emitters.push_back(Emitter(u"Wind"));
    for (auto& emitter : emitters)
        Step(*emitter, 1.0f / 60);
    // All five emitters ask in the same first step, and the recorder keeps every one-shot it is
    // given.
    EXPECT_EQ(audio.oneShots.size(), 5u) << "the device drops what its loaders cannot take";
}

} // namespace
