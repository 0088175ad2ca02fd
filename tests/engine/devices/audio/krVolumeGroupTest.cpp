/*
 * Tests krVolumeGroup trees, where a group's effective volume is its own multiplied by its
 * parent's, and a group's SetVolume reaches every child. Heard stands in for a sound: it stores
 * its own volume and works out an audible level from its parent. The tests cover single
 * membership, unlinking when either side is destroyed, and wiring the global groups.
 */
#include "engine/devices/audio/krVolumeGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A node that records what its groups apply, as a sound works out its audible volume.
struct Heard : krVolumeNode
{
    // Groups call this again with the node's stored volume whenever their own volume changes;
    // applied counts those calls.
    void SetVolume(float volume) override
    {
        StoreVolume(volume);
        // The parent's GetVolume is its effective volume: root 0.8 × middle 0.5 = 0.4, and 0.4 ×
        // 0.5 gives 0.2 audible.
        audible = volume * (GetParent() ? GetParent()->GetVolume() : 1.0f);
        ++applied;
    }
    float audible = 1.0f;
    int applied = 0;
};

TEST(krVolumeGroup, GroupsMultiplyUpToTheRootAndKeepTheChildrensOwnVolumes)
{
    krVolumeGroup root, middle;
    root.AddChild(&middle);
    Heard sound;
    sound.SetVolume(0.5f);
    middle.AddChild(&sound);
    EXPECT_EQ(sound.audible, 0.5f);

    root.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sound.audible, 0.4f);
    middle.SetVolume(0.5f);
    // GetVolume is effective (0.8 × 0.5), while GetOwnVolume keeps the 0.5 that was set.
    EXPECT_FLOAT_EQ(middle.GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound.audible, 0.2f);
    EXPECT_EQ(sound.GetVolume(), 0.5f) << "a sound reports its own volume";

    // Silencing a group and bringing it back leaves every child as it was.
    root.SetVolume(0.0f);
    EXPECT_EQ(sound.audible, 0.0f);
    EXPECT_EQ(sound.GetVolume(), 0.5f);
    root.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sound.audible, 0.2f);
    EXPECT_EQ(middle.GetOwnVolume(), 0.5f);

    middle.RemoveChild(&sound);
    EXPECT_EQ(sound.GetParent(), nullptr);
    // Removal reapplies the node's volume with no parent, so the factor is 1.
    EXPECT_EQ(sound.audible, 0.5f) << "out of the group it sounds at its own volume";
}

TEST(krVolumeGroup, ANodeIsListedOnceInOneGroupAtMost)
{
    krVolumeGroup first, second;
    Heard sound;
    first.AddChild(&sound);
    // The second add is ignored, so one group volume change reaches the node only once.
    first.AddChild(&sound);
    EXPECT_EQ(first.GetChildren().size(), 1u);
    sound.applied = 0;
    first.SetVolume(0.5f);
    EXPECT_EQ(sound.applied, 1);

    // Joining a second group takes the node out of the first.
    second.AddChild(&sound);
    EXPECT_TRUE(first.GetChildren().empty());
    EXPECT_EQ(sound.GetParent(), &second);
    // Removing through a group the node is not in changes nothing.
    first.RemoveChild(&sound);
    EXPECT_EQ(sound.GetParent(), &second);
    EXPECT_EQ(second.GetChildren().size(), 1u);
}

TEST(krVolumeGroup, NodesAndGroupsLetGoOfEachOtherWhenDestroyed)
{
    krVolumeGroup group;
    {
        // The node's destructor removes it from the group, so the later SetVolume never touches
        // freed memory.
        Heard gone;
        group.AddChild(&gone);
    }
    EXPECT_TRUE(group.GetChildren().empty());
    group.SetVolume(0.5f);

    Heard survivor;
    auto carGroup = std::make_unique<krVolumeGroup>();
    group.AddChild(carGroup.get());
    carGroup->AddChild(&survivor);
    // Destroying a group detaches its children and takes it out of its own parent.
    carGroup.reset();
    EXPECT_EQ(survivor.GetParent(), nullptr);
    EXPECT_TRUE(group.GetChildren().empty());
    survivor.SetVolume(0.25f);
    EXPECT_EQ(survivor.audible, 0.25f);
}

TEST(krVolumeGroup, TheGlobalGroupsStartSilentUnderFXUntilTheOptionIsApplied)
{
    // Sound and Spare go under FX and Music stays alone; FX starts at 0, so its children are
    // silent.
    WireGlobalVolumeGroups();
    EXPECT_EQ(SoundVolumeGroup().GetParent(), &FXVolumeGroup());
    EXPECT_EQ(SpareVolumeGroup().GetParent(), &FXVolumeGroup());
    EXPECT_EQ(MusicVolumeGroup().GetParent(), nullptr);
    EXPECT_EQ(FXVolumeGroup().GetChildren().size(), 2u);

    Heard effect;
    effect.SetVolume(0.5f);
    SoundVolumeGroup().AddChild(&effect);
    EXPECT_EQ(effect.audible, 0.0f);
    FXVolumeGroup().SetVolume(0.8f);
    EXPECT_FLOAT_EQ(effect.audible, 0.4f);

    // Wiring again (a second start-up of the commands) lists nothing twice.
    WireGlobalVolumeGroups();
    EXPECT_EQ(FXVolumeGroup().GetChildren().size(), 2u);
    EXPECT_EQ(effect.audible, 0.0f);
    SoundVolumeGroup().RemoveChild(&effect);
    FXVolumeGroup().SetVolume(1.0f);
}

} // namespace
