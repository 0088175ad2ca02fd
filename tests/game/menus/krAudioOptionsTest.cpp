// The sound options: the two volume variables drive their groups whoever
// writes them, a slider of another variable drives nothing, and the music
// source is only stored.
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krOptionFunctions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// Counts what it hears after the volume listener.
struct HeardCount : krPropertyListener
{
    bool OnPropertyChanged(const krString&, const krString&) override
    {
        ++heard;
        return true;
    }
    int heard = 0;
};

// The two volume listeners attached as the options attach them, with a counter
// after the effects volume's.
struct AttachedVolumes
{
    AttachedVolumes()
    {
        krVariables.AddListener(krString(u"FXVolume"), &fx, krString());
        krVariables.AddListener(krString(u"FXVolume"), &after, krString());
        krVariables.AddListener(krString(u"MusicVolume"), &music, krString());
    }
    ~AttachedVolumes()
    {
        for (krPropertyListener* listener : std::initializer_list<krPropertyListener*>{&fx, &music, &after})
            krVariables.RemoveListenerFromAll(listener);
    }
    krFXVolume fx;
    krMusicVolume music;
    HeardCount after;
};

TEST(AudioOptions, VolumesReachTheirGroupsUnclamped)
{
    SavedVariables saved;
    krVariables.Set(krString(u"FXVolume"), krString(u"1")); // a block of the variables' own
    WireGlobalVolumeGroups();
    krVolumeGroup& menuSounds = krEngine::Global().GetVolumeGroup();
    EXPECT_EQ(SoundVolumeGroup().GetVolume(), 0.0f) << "silent until the option is applied";
    AttachedVolumes volumes;
    krFXVolume& fx = volumes.fx;
    HeardCount& after = volumes.after;

    krVariables.Set(krString(u"FXVolume"), krString(u"0.5"));
    EXPECT_EQ(FXVolumeGroup().GetVolume(), 0.5f);
    EXPECT_EQ(menuSounds.GetVolume(), 0.5f);
    EXPECT_EQ(SoundVolumeGroup().GetVolume(), 0.5f) << "a child group at its own 1, halved";
    const int heard = after.heard;
    krVariables.Set(krString(u"FXVolume"), krString(u"0.5"));
    EXPECT_EQ(after.heard, heard) << "the same text again changes nothing";
    krVariables.Set(krString(u"FXVolume"), krString(u"2"));
    EXPECT_EQ(SpareVolumeGroup().GetVolume(), 2.0f);

    krVariables.Set(krString(u"MusicVolume"), krString(u"0"));
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 0.0f);
    krVariables.Set(krString(u"MusicVolume"), krString(u"1"));
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 1.0f);

    // A slider of another variable stores its number and moves no group.
    krGameMenuItem slider;
    slider.RegisterIntName(krString(u"EngineVolume"));
    krMenuItemValueChangedData moved;
    moved.item = &slider;
    moved.value = 0.25f;
    krSendMessage<krMenuItemValueChanged>(fx, moved);
    EXPECT_EQ(krVariables.Get(u"EngineVolume").GetValue().View(), u"0.250000");
    EXPECT_EQ(FXVolumeGroup().GetVolume(), 2.0f);

    // The music source list stores the entry chosen, and nothing else follows.
    krMusicPreference preference;
    krGameMenuItem list, user;
    list.RegisterIntName(krString(u"MusicPreference"));
    user.RegisterIntName(krString(u"User"));
    krMenuItemSelectionChangedData chosen;
    chosen.item = &list;
    chosen.entry = &user;
    krSendMessage<krMenuItemSelectionChanged>(preference, chosen);
    EXPECT_EQ(krVariables.Get(u"MusicPreference").GetValue().View(), u"User");
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 1.0f);

    FXVolumeGroup().SetVolume(1.0f);
    menuSounds.SetVolume(1.0f);
}

// Config.cfg may hold what no volume is: each is refused as the options load
// it, with one line, and the variable goes back to the volume in force, so that
// a save writes that.
TEST(AudioOptions, AVolumeNoGroupCanHoldIsRefusedAtLoadAndNotKept)
{
    SavedVariables saved;
    WireGlobalVolumeGroups();
    FXVolumeGroup().SetVolume(1.0f);
    krEngine::Global().GetVolumeGroup().SetVolume(1.0f);
    MusicVolumeGroup().SetVolume(0.75f);
    krVariables.Set(krString(u"FXVolume"), krString(u"nan"));
    krVariables.Set(krString(u"MusicVolume"), krString(u"-1e30"));
    ConsoleCapture console;
    AttachedVolumes volumes;
    EXPECT_EQ(console.Count(u"^1FXVolume nan is out of range (0 to 1.67772e+07); it is set back to 1"), 1);
    EXPECT_EQ(
        console.Count(u"^1MusicVolume -1e30 is out of range (0 to 1.67772e+07); it is set back to 0.75"), 1);
    EXPECT_EQ(krVariables.Get(u"FXVolume").GetValue().View(), u"1");
    EXPECT_EQ(krVariables.Get(u"MusicVolume").GetValue().View(), u"0.75");
    EXPECT_EQ(FXVolumeGroup().GetVolume(), 1.0f);
    EXPECT_EQ(krEngine::Global().GetVolumeGroup().GetVolume(), 1.0f);
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 0.75f);

    // Set later, the same; the next listener hears only the volume in force.
    volumes.after.heard = 0;
    krVariables.Set(krString(u"FXVolume"), krString(u"inf"));
    EXPECT_EQ(krVariables.Get(u"FXVolume").GetValue().View(), u"1");
    EXPECT_EQ(volumes.after.heard, 1);
    EXPECT_EQ(console.Count(u"^1FXVolume"), 2);

    // Louder than any voice plays is no volume either: what stays is what sounds.
    krVariables.Set(krString(u"MusicVolume"), krString(u"1e30"));
    krVariables.Set(krString(u"FXVolume"), krString(u"2e7"));
    EXPECT_EQ(krVariables.Get(u"MusicVolume").GetValue().View(), u"0.75");
    EXPECT_EQ(krVariables.Get(u"FXVolume").GetValue().View(), u"1");
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 0.75f);
    EXPECT_EQ(console.Count(u"^1MusicVolume 1e30 is out of range"), 1);
    krVariables.Set(krString(u"FXVolume"), krString(u"16777216"));
    EXPECT_EQ(FXVolumeGroup().GetVolume(), 16777216.0f) << "the loudest a voice plays";
    FXVolumeGroup().SetVolume(1.0f);
    krEngine::Global().GetVolumeGroup().SetVolume(1.0f);
    MusicVolumeGroup().SetVolume(1.0f);
}

} // namespace
