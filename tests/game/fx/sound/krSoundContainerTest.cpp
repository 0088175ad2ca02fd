/*
 * Checks how sound containers load and register. Files are loaded from a FileName pattern, and
 * Spatial affects only files loaded after it is read. A priority that is not a number reads 0.
 * Names are registered without regard to case: the first of a name keeps the key, and either
 * container leaving erases it. A pattern matching nothing is reported once and leaves an empty
 * container that still registers and plays nothing. Deleting the global effect gives every
 * container's sounds back to the device.
 */
#include "tests/game/fx/sound/krSoundTestRig.h"

#include <gtest/gtest.h>

namespace
{
// Collects each sound's file name in container order and expects each sound's spatial flag to
// match. The cast relies on the recording device's sounds being HeardSound.
std::vector<std::u16string> SoundContainerFiles(const krSoundContainer& container, bool spatial)
{
    std::vector<std::u16string> files;
    for (krSound* sound : container.GetSounds())
    {
        const auto* heard = static_cast<HeardSound*>(sound);
        EXPECT_EQ(heard->spatial, spatial) << std::string(heard->file.begin(), heard->file.end());
        files.push_back(heard->file);
    }
    return files;
}
} // namespace

TEST(krSoundContainer, SpatialShapesOnlyTheFilesListedAfterItAndEverySoundGoesBackWithTheContainer)
{
    SoundRig rig;
    // Flat reads Spatial before its FileName, while Round reads it after. Round's lowercase
    // pattern still matches the three Hit files under their stored names.
    krEffectSystem* global = rig.Global(
        "<SoundContainer Name='Flat' Spatial='0' FileName='Audio\\FX\\Hit*.wav'/>"
        "<SoundContainer Name='Round' FileName='audio\\fx\\hit*.WAV' Spatial='0' Priority='abc'/>");
    const krSoundContainer& flat = *rig.ContainerOf(*global, 0);
    const krSoundContainer& round = *rig.ContainerOf(*global, 1);
    const std::vector<std::u16string> hits = {u"Audio\\FX\\Hit1.wav", u"Audio\\FX\\Hit2.wav",
                                              u"Audio\\FX\\Hit3.wav"};
    EXPECT_EQ(SoundContainerFiles(flat, false), hits);
    // Flat sets no priority and reads 0.5.
    EXPECT_EQ(flat.priority, 0.5f);
    EXPECT_EQ(SoundContainerFiles(round, true), hits) << "loaded before Spatial was read";
    EXPECT_FALSE(round.spatial);
    EXPECT_EQ(round.priority, 0.0f) << "a priority that is not a number reads 0";

    // Two containers of three sounds each make six released sounds. Deleting also removes Flat
    // from the name lookup.
    rig.DeleteContainers(*global);
    EXPECT_EQ(rig.audio->released.size(), 6u);
    EXPECT_TRUE(rig.audio->live.empty());
    EXPECT_EQ(krSoundContainer::Find(rig.game, krString(u"Flat")), nullptr);
}

TEST(krSoundContainer, TheFirstOfANameInAnyCaseKeepsTheKeyAndEitherLeavingErasesIt)
{
    SoundRig rig;
    // The second name differs from the first only in case. The third is a UTF-8 name beyond ASCII.
    krEffectSystem* global = rig.Global("<SoundContainer Name='Crash' FileName='Audio\\FX\\Boom.wav'>"
                                        "<Sound FileName='Audio\\FX\\Hit2.wav'/></SoundContainer>"
                                        "<SoundContainer Name='CRASH' FileName='Audio\\FX\\Hit1.wav'/>"
                                        "<SoundContainer Name='Fum\xC3\xA9"
                                        "e' FileName='Audio\\FX\\Hit3.wav'/>");
    // The child Sound does not make a fourth permanent part.
    ASSERT_EQ(global->permanentParts.size(), 3u) << "a child element is the container's, and it ends with it";
    EXPECT_TRUE(global->timedParts.empty());
    krSoundContainer* first = rig.ContainerOf(*global, 0);
    krSoundContainer* second = rig.ContainerOf(*global, 1);
    // Only one sound is loaded, although the container has both a FileName and a child Sound.
    EXPECT_EQ(first->GetSounds().size(), 1u);
    // The lowercase lookup returns the first container, so the later CRASH did not take the key.
    EXPECT_EQ(krSoundContainer::Find(rig.game, krString(u"crash")), first);

    rig.Play("<Sound Container='Crash'/>");
    ASSERT_EQ(rig.Voices().size(), 1u);
    // The voice plays the first container's own sound object.
    EXPECT_EQ(rig.Voices()[0]->source, first->GetSounds()[0]);
    // A name beyond ASCII is one name for the container and the sound.
    rig.Play("<Sound Container='Fum\xC3\xA9"
             "e'/>");
    ASSERT_EQ(rig.Voices().size(), 2u);
    EXPECT_EQ(rig.Voices()[1]->source->file, u"Audio\\FX\\Hit3.wav");

    // The second leaves: the first stays in the scene, unreachable by name.
    uint8_t quiet = 1;
    // Only the second container leaves, yet the shared key is erased, so the first can no longer
    // be found.
    krSendMessage<krSceneDel>(*second, quiet);
    EXPECT_EQ(krSoundContainer::Find(rig.game, krString(u"Crash")), nullptr);
    rig.Play("<Sound Container='Crash'/>");
    EXPECT_EQ(rig.Voices().size(), 2u);
    // The failed play reports once and starts no third voice.
    EXPECT_EQ(rig.console.Count(u"SoundContainer Crash not found"), 1);
}

TEST(krSoundContainer, APatternMatchingNothingIsReportedOnceAndItsEmptyContainerStaysSilent)
{
    SoundRig rig;
    krEffectSystem* global = rig.Global("<SoundContainer Name='Quiet' FileName='Audio\\FX\\Gone*.wav'/>");
    // The pattern matches none of the files SoundRig writes.
    EXPECT_EQ(rig.console.Count(u"Audio\\FX\\Gone*.wav not found"), 1);
    EXPECT_TRUE(rig.ContainerOf(*global)->GetSounds().empty());
    EXPECT_NE(krSoundContainer::Find(rig.game, krString(u"Quiet")), nullptr) << "registered all the same";

    // The line count is taken here so that any line the play adds would show.
    const size_t lines = rig.console.Lines().size();
    rig.Play("<Sound Container='Quiet'/>");
    EXPECT_TRUE(rig.audio->live.empty());
    EXPECT_EQ(rig.console.Lines().size(), lines) << "an empty container plays nothing and says nothing";
}
