/*
 * Checks how Sound elements in effects play through the recording audio device of SoundRig. A
 * FileName plays a temporary one-shot on each spawn, scaled by the effects volume group. A
 * Container starts a voice that follows the effect's placement, moves with a velocity taken from
 * each step, and stops when its part ends. The container is looked up once, when the part enters
 * the scene. Malformed files or containers give one console line, or still play within limits.
 */
#include "tests/game/fx/sound/krSoundTestRig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One container, Crash, with priority 0.25. Its pattern matches the three Hit WAVs that SoundRig
// writes.
const std::string kEffectSoundBank =
    "<SoundContainer Name='Crash' Priority='0.25' FileName='Audio\\FX\\Hit*.wav'/>";
} // namespace

TEST(krEffectSound, AFileNamePlaysOneTemporarySoundPerSpawnScaledByTheGroupAndWinsOverTheContainer)
{
    SoundRig rig;
    rig.Global(kEffectSoundBank);
    // The rig's destructor sets this back to 1, so later tests hear the group at full volume.
    EffectsVolumeGroup().SetVolume(0.5f);
    // The element names both a FileName and a Container. The expectations below show the FileName
    // wins: three one-shots and no voice.
    const std::string sound = "<Sound FileName='Audio\\FX\\Hit*.wav' Container='Crash'>"
                              "<Pos OffsetX='1'/><Volume Value='0.5' MinRange='5' MaxRange='50'/></Sound>";
    for (int i = 0; i < 3; ++i)
        rig.Play(sound, {10.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_EQ(rig.audio->oneShots.size(), 3u);
    for (const HeardAudio::OneShot& shot : rig.audio->oneShots)
    {
        EXPECT_EQ(shot.file.substr(0, 12), u"Audio\\FX\\Hit");
        EXPECT_TRUE(shot.spatial);
        // The spawn point x 10 plus OffsetX 1 gives 11.
        EXPECT_EQ(shot.position.x, 11.0f);
        EXPECT_EQ(shot.min, 5.0f);
        EXPECT_EQ(shot.max, 50.0f);
        // The element's Volume 0.5 times the group's 0.5 gives 0.25.
        EXPECT_EQ(shot.volume, 0.25f);
    }
    EXPECT_TRUE(rig.Voices().empty());

    // With Spatial 0 and no placement, 0.5 is the group volume still set above, applied to the
    // element's own volume, since there is no Volume child.
    rig.Play("<Sound FileName='Audio\\FX\\Boom.wav' Spatial='0'/>");
    ASSERT_EQ(rig.audio->oneShots.size(), 4u);
    EXPECT_FALSE(rig.audio->oneShots[3].spatial) << "played without a position";
    EXPECT_EQ(rig.audio->oneShots[3].volume, 0.5f);
}

TEST(krEffectSound, AContainerVoiceStartsAtThePlacementAndPlaysUntilThePartLeaves)
{
    SoundRig rig;
    rig.Global(kEffectSoundBank);
    // The lowercase 'crash' still finds the container named Crash, so the lookup ignores case.
    rig.Play("<Sound Container='crash' Looping='1' TTL='1'><Pos OffsetX='1' OffsetY='2' OffsetZ='3'/>"
             "<Volume Value='0.5' MinRange='5' MaxRange='50'/></Sound>",
             {10.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_EQ(rig.Voices().size(), 1u);
    HeardSound* voice = rig.Voices()[0];
    EXPECT_EQ(voice->GetParent(), &EffectsVolumeGroup());
    ASSERT_FALSE(voice->positions.empty());
    // Each offset is added to the placement (10, 0, 0): 11, 2 and 3.
    EXPECT_EQ(voice->positions[0].x, 11.0f);
    EXPECT_EQ(voice->positions[0].y, 2.0f);
    EXPECT_EQ(voice->positions[0].z, 3.0f);
    EXPECT_EQ(voice->volume, 0.5f);
    EXPECT_EQ(voice->distances, (std::vector<float>{5.0f, 50.0f}));
    // The priority comes from the container, not the Sound element.
    EXPECT_EQ(voice->priority, 0.25f);
    // One play call is made. A looping voice records -1, while the non-looping voice below records
    // 0.
    EXPECT_EQ(voice->played, std::vector<int32_t>{-1});

    // Four steps of 0.25 reach the TTL of 1 s and the voice keeps going. Only the fifth step
    // passes it and releases the voice.
    for (int i = 0; i < 4; ++i)
        rig.Step(0.25f);
    EXPECT_EQ(voice->stops, 0) << "looping while the component lives";
    rig.Step(0.25f);
    EXPECT_TRUE(rig.Released(voice));
    EXPECT_TRUE(rig.Voices().empty());

    rig.Play("<Sound Container='Crash'/>");
    ASSERT_EQ(rig.Voices().size(), 1u);
    EXPECT_EQ(rig.Voices()[0]->played, std::vector<int32_t>{0});
    EXPECT_EQ(rig.Voices()[0]->volume, 1.0f) << "the element's volume without a Volume child";
}

TEST(krEffectSound, TheVoiceMovesWithTheVelocityOfEachStepAndAStepOfNoTimeKeepsIt)
{
    SoundRig rig;
    rig.Global(kEffectSoundBank);
    krEffectSystem* effect = rig.Play("<Sound Container='Crash'/>");
    ASSERT_EQ(rig.Voices().size(), 1u);
    HeardSound* voice = rig.Voices()[0];
    const float step = 1.0f / 60.0f;
    rig.Step(step);
    // The move between steps is read only at the next step, so the position seen just after it is
    // still 0.
    EffectRig::Place(*effect, {2.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(voice->positions.back().x, 0.0f) << "the voice follows at the next step";
    rig.Step(step);
    EXPECT_EQ(voice->positions.back().x, 2.0f);
    // The velocity is 2 units over 1/60 s, i.e. 120. Float rounding of the step gives 119.99999.
    EXPECT_EQ(voice->velocities.back().x, 119.99999f);
    EXPECT_EQ(voice->velocities.back().w, 0.0f);

    EffectRig::Place(*effect, {5.0f, 0.0f, 0.0f, 0.0f});
    const size_t moves = voice->positions.size();
    // A step of zero time records no position, because a velocity over zero seconds would be
    // infinite.
    rig.Step(0.0f);
    EXPECT_EQ(voice->positions.size(), moves) << "no infinite velocity";
    rig.Step(step);
    // The move from 2 to 5 is held back until a step with time, giving 3 over one step.
    EXPECT_EQ(voice->velocities.back().x, 3.0f / step);
}

TEST(krEffectSound, TheContainerIsLookedUpOnceWhenThePartEntersTheScene)
{
    SoundRig rig;
    // The part starts at 0.5 s. After two 0.25 steps it enters the scene and its failed lookup is
    // reported.
    rig.Put("FX\\Late.xml", "<FX><Sound Container='Late' Start='0.5'/></FX>");
    krEffectSystem* effect = rig.Spawn("FX\\Late.xml");
    rig.Step(0.25f);
    rig.Step(0.25f);
    EXPECT_EQ(rig.console.Count(u"SoundContainer Late not found"), 1);
    // The container only appears after the lookup. The next step neither finds it nor reports
    // again.
    rig.Global("<SoundContainer Name='Late' FileName='Audio\\FX\\Boom.wav'/>");
    rig.Step(0.25f);
    EXPECT_TRUE(rig.Voices().empty());
    EXPECT_EQ(rig.console.Count(u"SoundContainer Late not found"), 1);
    (void)effect;
}

// What hostile files get: no crash, the line they earn, and what plays.
TEST(krEffectSound, HostileFilesPlayNothingUnsafe)
{
    struct Row
    {
        const char* what;
        std::string containers;
        std::string sound;
        // Compared with the console count of exactly 1 when not null.
        const char16_t* line; // printed once, or null
        size_t oneShots;
        size_t voices;
        // Checked only in rows with exactly one voice.
        float voiceVolume; // of the one voice
    };
    const std::string bank = kEffectSoundBank;
    // Volume -1 plays at 0. Infinite or NaN volume falls back to 1. A min range above the max
    // still plays one voice. Patterns that step up a folder or start at the root are refused with
    // a line.
    const Row rows[] = {
        {"pattern of every file", "", "<Sound FileName='*.wav'/>", nullptr, 1, 0, 0.0f},
        {"pattern stepping up", "", "<Sound FileName='..\\*.wav'/>",
         u"Sound ..\\*.wav is not a data file name; not loaded", 0, 0, 0.0f},
        {"absolute pattern", "", "<Sound FileName='/etc/*'/>", u"Sound /etc/* is not a data file name", 0, 0,
         0.0f},
        {"pattern matching nothing", "", "<Sound FileName='Audio\\None*.wav'/>",
         u"FileName Audio\\None*.wav not found", 0, 0, 0.0f},
        {"container stepping up", "<SoundContainer Name='Up' FileName='..\\Audio\\*.wav'/>",
         "<Sound Container='Up'/>", u"SoundContainer ..\\Audio\\*.wav is not a data file name", 0, 0, 0.0f},
        {"WAV that does not decode", "<SoundContainer Name='Bad' FileName='Audio\\Bad.wav'/>",
         "<Sound Container='Bad'/>", nullptr, 0, 1, 1.0f},
        {"volume -1", bank, "<Sound Container='Crash'><Volume Value='-1'/></Sound>", nullptr, 0, 1, 0.0f},
        {"volume inf", bank, "<Sound Container='Crash'><Volume Value='inf'/></Sound>", nullptr, 0, 1, 1.0f},
        {"volume nan", bank, "<Sound Container='Crash'><Volume Value='nan'/></Sound>", nullptr, 0, 1, 1.0f},
        {"min range above max", bank, "<Sound Container='Crash'><Volume MinRange='50' MaxRange='5'/></Sound>",
         nullptr, 0, 1, 1.0f},
        {"500 files", "<SoundContainer Name='Big' FileName='Audio\\Bank\\*.wav'/>",
         "<Sound Container='Big'/>", nullptr, 0, 1, 1.0f},
        {"container left the scene", "", "<Sound Container='Crash'/>", u"SoundContainer Crash not found", 0,
         0, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        SoundRig rig;
        // Every row has a file that is not a WAV, so the Bad container can point at it.
        rig.files.Put(u"Audio\\Bad.wav", "not a wave file");
        // Only the Big row writes 500 decodable WAVs, named S1000 to S1499.
        if (row.containers.find("Big") != std::string::npos)
            for (int i = 0; i < 500; ++i)
            {
                const std::string digits = std::to_string(1000 + i);
                rig.files.Put(u"Audio\\Bank\\S" + std::u16string(digits.begin(), digits.end()) + u".wav",
                              SoundTestWav());
            }
        if (!row.containers.empty()) rig.Global(row.containers);
        // The bank is spawned and its containers deleted before playing, so Crash is no longer
        // found.
        if (std::string(row.what) == "container left the scene") rig.DeleteContainers(*rig.Global(bank));
        rig.Play(row.sound);
        // One step lets the parts that start at time 0 run their lookups and playback.
        rig.Step(0.25f);
        if (row.line)
        {
            EXPECT_EQ(rig.console.Count(row.line), 1);
        }
        EXPECT_EQ(rig.audio->oneShots.size(), row.oneShots);
        ASSERT_EQ(rig.Voices().size(), row.voices);
        if (row.voices == 1)
        {
            EXPECT_EQ(rig.Voices()[0]->volume, row.voiceVolume);
            // Even a voice whose file did not decode has exactly one play call.
            EXPECT_EQ(rig.Voices()[0]->played.size(), 1u);
        }
    }
}
