/*
 * Tests the music node against a recording audio device and a temporary folder on disk. MusicRig
 * mounts that folder, points HOME at it, stubs the track keys and seeds the random draw. Each test
 * then writes music files, adds nodes bound to a MusicGame, and drives them with trigger, input,
 * update, reset and destroy messages. Nodes of one game share its krMissionMusic, which holds the
 * playlist, the current track index and the list of active nodes, so the tests check it between
 * messages. The last test loads records of older versions and checks that they are written back in
 * the version 86 layout.
 */
#include "game/missions/actions/krPlayMusic.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/missions/actions/krMissionTestAudio.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace
{

using mission::DumpBuilder;

// A game with music of its own.
class MusicGame : public TestGame
{
public:
    // GetMissionMusic is const but hands out a writable pointer, which is why shared is declared
    // mutable.
    krMissionMusic* GetMissionMusic() const override { return &shared; }
    mutable krMissionMusic shared;
};

// A data folder on disk in front of the working folder (which takes the
// absolute names of the user's folder), the first player's keys, and a game
// whose music is as at its start.
class MusicRig : public MissionRig
{
public:
    // HOME and XDG_CONFIG_HOME are read before the body changes them, so the destructor can put
    // back whatever the process had, including their absence.
    MusicRig()
        : data(krString::FromUtf8(folder.Prefix().c_str())), working(krString()), savedHome(Saved("HOME")),
          savedConfig(Saved("XDG_CONFIG_HOME"))
    {
        krFileSystem::MountFirst(&working);
        krFileSystem::MountFirst(&data);
        // The lambdas capture this and read the previous and next fields, which Keys sets only for
        // the length of one input message; the destructor clears trackKeys so no callback outlives
        // the rig.
        krPlayMusic::trackKeys = {[this] { return previous; }, [this] { return next; }};
        Prefer(krString(u"Game"));
        // The user's music folder is looked up under this temporary home; the second test relies
        // on it by creating home/Music there.
        setenv("HOME", folder.Path("home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // Seed 1 fixes the track a first start picks: the first test expects 41 % 3 = 2, the third
        // entry.
        SeedRandom(1);
    }
    ~MusicRig()
    {
        // Every node gives its music back while the device is there.
        std::vector<krMessageReceiver*> nodes;
        scene.FindAllEntitiesOfClass(nodes, krPlayMusic::ClassId);
        for (krMessageReceiver* node : nodes)
            scene.DeleteEntity(node, true);
        scene.FlushPendingDeletes();
        // Clearing the keys and the preference keeps one test's stubs and setting from reaching
        // the next.
        krPlayMusic::trackKeys = {};
        Prefer(krString(u"Game"));
        Restore("HOME", savedHome);
        Restore("XDG_CONFIG_HOME", savedConfig);
    }

    // The tests pass "Game" for the game's folder, "user" for the user's music folder, or an
    // absolute folder path.
    static void Prefer(const krString& preference)
    {
        krVariables.Set(krString(u"MusicPreference"), preference);
    }
    // The game's folder: a.OGG, b.MP3 and Sub\c.ogg, with a file that is no music.
    void GameMusic()
    {
        // The upper-case extensions show that matching ignores case, and notes.txt shows that
        // other files are left out.
        folder.Write("Music/a.OGG", "ogg");
        folder.Write("Music/b.MP3", "mp3");
        folder.Write("Music/Sub/c.ogg", "ogg");
        folder.Write("Music/notes.txt", "text");
    }
    krPlayMusic* Node(const char16_t* name = u"")
    {
        // context ties the node to musicGame, so it reads and changes shared; an empty musicName
        // makes it play from the scanned playlist.
        auto* node = Add<krPlayMusic>();
        node->context = &musicGame;
        node->musicName = krString(name);
        return node;
    }
    void Fire(krTrigger& node)
    {
        // Any id works here; the first test's relay hears the node's own id, not this 5.
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(node, instigator);
    }
    void Keys(krPlayMusic& node, bool previousPressed, bool nextPressed)
    {
        previous = previousPressed;
        next = nextPressed;
        krUserInputData input{};
        krSendMessage<krUserInput>(node, input);
        // Both flags drop after the message, so a later input message sees no key held.
        previous = next = false;
    }
    static std::u16string Playing(const krPlayMusic& node)
    {
        // Gives the file name the recording device was asked to open, or "(none)" when the node
        // holds no sound.
        return node.music ? static_cast<const HeardSound*>(node.music)->file : u"(none)";
    }
    std::vector<std::u16string> Playlist() const
    {
        std::vector<std::u16string> names;
        for (const krString& name : shared.playlist)
            names.emplace_back(name.View());
        return names;
    }
    std::u16string Disk(const std::string& relative) const
    {
        // Absolute path of a file in the test folder; the second test swaps its slashes for
        // backslashes to compare it with a playlist entry.
        return std::u16string(krString::FromUtf8(folder.Path(relative).c_str()).View());
    }

    MusicGame musicGame;
    // Declared after musicGame so that it binds to an already constructed member.
    krMissionMusic& shared = musicGame.shared;
    MissionAudioScope device;
    FileTestFolder folder;
    krFolderFS data;
    krFolderFS working;
    bool previous = false;
    bool next = false;

private:
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};

// The game scan's expected order: the files of Music, then those of Sub, all with backslash
// separators.
const std::vector<std::u16string> kGameMusic{u"Music\\a.OGG", u"Music\\b.MP3", u"Music\\Sub\\c.ogg"};

TEST(krPlayMusic, TheGameFolderGivesItsFilesByTypeThenItsSubFoldersAndOneStartsStreamedAndLooped)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* node = rig.Node();
    TestRelay* next = rig.Add<TestRelay>();
    node->links = {next->GetEntityId()};
    rig.Fire(*node);
    EXPECT_EQ(rig.Playlist(), kGameMusic);
    // With three entries, 41 % 3 = 2 selects Music\Sub\c.ogg.
    EXPECT_EQ(rig.shared.currentTrack, 41 % 3) << "the first draw of seed 1";
    EXPECT_EQ(MusicRig::Playing(*node), u"Music\\Sub\\c.ogg");
    const auto* music = static_cast<const HeardSound*>(node->music);
    EXPECT_FALSE(music->spatial);
    ASSERT_NE(music->stream, nullptr) << "streamed";
    EXPECT_EQ(music->stream->loopCount, -1);
    EXPECT_EQ(music->played, (std::vector<int32_t>{-1}));
    EXPECT_EQ(node->music->GetParent(), &MusicVolumeGroup());
    EXPECT_EQ(rig.shared.activeNodes, (std::vector<krPlayMusic*>{node}));
    EXPECT_EQ(next->heard, (std::vector<int32_t>{node->GetEntityId()})) << "fired with its own id";

    krUpdateData step{};
    node->volume = 0.5f;
    krSendMessage<krUpdate>(*node, step);
    EXPECT_EQ(music->volume, 0.5f);
    // The track's end moves on to the next, wrapping.
    music->stream->End();
    krSendMessage<krUpdate>(*node, step);
    EXPECT_EQ(MusicRig::Playing(*node), u"Music\\a.OGG");
    EXPECT_EQ(rig.device.audio->released.size(), 1u);
}

TEST(krPlayMusic, TheUserFolderFallsBackToTheGamesAndAFolderWithoutMusicGivesOneEmptyName)
{
    MusicRig rig;
    rig.GameMusic();
    MusicRig::Prefer(krString(u"user"));
    krPlayMusic* node = rig.Node();
    rig.Fire(*node);
    // The user preference with no home/Music folder uses the game's list.
    EXPECT_EQ(rig.Playlist(), kGameMusic) << "no user music folder";
    std::filesystem::create_directories(rig.folder.Path("home/Music"));
    krPlayMusic::RescanAllPlaylists(rig.shared);
    // An existing but empty user folder also gives the game's list.
    EXPECT_EQ(rig.Playlist(), kGameMusic) << "an empty one";
    rig.folder.Write("home/Music/Mine.mp3", "mp3");
    {
        // Named in the engine's spelling, the user's folder is no misspelt name to debug mode.
        ConsoleCapture console;
        // Debug mode is on only around this one rescan, so the count covers only the scan of the
        // user's absolute path.
        SetFileDebugMode(true);
        krPlayMusic::RescanAllPlaylists(rig.shared);
        SetFileDebugMode(false);
        EXPECT_EQ(console.Count(u"invalid filename"), 0);
    }
    std::u16string mine = rig.Disk("home/Music/Mine.mp3");
    std::replace(mine.begin(), mine.end(), u'/', u'\\');
    EXPECT_EQ(rig.Playlist(), std::vector<std::u16string>{mine});

    std::filesystem::create_directories(rig.folder.Path("Quiet"));
    rig.folder.Write("Quiet/readme.txt", "text");
    MusicRig::Prefer(krString::FromUtf8(rig.folder.Path("Quiet").c_str()));
    krPlayMusic::RescanAllPlaylists(rig.shared);
    // An absolute folder with no music does not fall back to the game's folder: it gives a list
    // with one empty name, and the node still holds a sound.
    EXPECT_EQ(rig.Playlist(), (std::vector<std::u16string>{u""}));
    EXPECT_NE(node->music, nullptr) << "a silent sound";
}

TEST(krPlayMusic, LinkLoopsAndTheDepthLimitEndTheScan)
{
    MusicRig rig;
    rig.GameMusic();
    // Sub/loop points back at Music, which makes a cycle in the folder tree.
    std::filesystem::create_directory_symlink("..", rig.folder.Path("Music/Sub/loop"));
    std::string deep = "Music/Deep";
    // Adds kMaxScanDepth components under Deep, so lost.ogg sits one level below found.ogg.
    for (int32_t level = 2; level <= krPlayMusic::kMaxScanDepth + 1; ++level)
        deep += "/D";
    rig.folder.Write(deep + "/lost.ogg", "ogg");
    rig.folder.Write(deep.substr(0, deep.size() - 2) + "/found.ogg", "ogg");
    krPlayMusic::ScanMusicFolder(krString(u"Music"), rig.shared.playlist);
    std::vector<std::u16string> names = rig.Playlist();
    // Four entries: the three game files plus found.ogg. lost.ogg lies past the depth limit and
    // the loop adds nothing.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_TRUE(names[2].ends_with(u"\\found.ogg"));
    EXPECT_EQ(names[3], u"Music\\Sub\\c.ogg") << "the linked folder is not entered again";
}

TEST(krPlayMusic, ANamedNodeReplacesThePlaylistAndUnnamedNodesShareTheTrack)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* first = rig.Node();
    krPlayMusic* second = rig.Node();
    rig.Fire(*first);
    rig.Fire(*second);
    // The second unnamed node starts the same track the first chose, rather than drawing again.
    EXPECT_EQ(MusicRig::Playing(*second), MusicRig::Playing(*first)) << "two copies of the same track";
    EXPECT_EQ(rig.shared.activeNodes.size(), 2u);

    krPlayMusic* named = rig.Node(u"Music\\b.MP3");
    rig.Fire(*named);
    // A named node replaces the shared list with its one name.
    EXPECT_EQ(rig.Playlist(), (std::vector<std::u16string>{u"Music\\b.MP3"}));
    EXPECT_EQ(MusicRig::Playing(*named), u"Music\\b.MP3");
    krPlayMusic* later = rig.Node();
    rig.Fire(*later);
    // A later unnamed node finds the one-entry list and builds the folder list again.
    EXPECT_EQ(rig.Playlist(), kGameMusic) << "a one-entry list is built again";

    krPlayMusic::RescanAllPlaylists(rig.shared);
    // The rescan visits every listed node, and the unnamed node's rebuild comes last; the named
    // node keeps its own track.
    EXPECT_EQ(rig.Playlist(), kGameMusic) << "the unnamed node was rescanned last";
    EXPECT_EQ(MusicRig::Playing(*named), u"Music\\b.MP3");
    for (krPlayMusic* node : {first, second, later})
        EXPECT_NE(node->music, nullptr);
}

TEST(krPlayMusic, EachGameHasItsOwnPlaylistAndTrackAndANodeWithoutAGamePlaysNone)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* named = rig.Node(u"Music\\b.MP3");
    rig.Fire(*named);
    // A second game has its own krMissionMusic, so its list and active nodes are apart from the
    // rig's.
    MusicGame next;
    krPlayMusic* unnamed = rig.Node();
    unnamed->context = &next;
    rig.Fire(*unnamed);
    EXPECT_EQ(rig.Playlist(), (std::vector<std::u16string>{u"Music\\b.MP3"}))
        << "the first game's list stays";
    EXPECT_EQ(next.shared.playlist.size(), 3u) << "built anew for the next game";
    EXPECT_EQ(next.shared.activeNodes, (std::vector<krPlayMusic*>{unnamed}));
    EXPECT_EQ(rig.shared.activeNodes, (std::vector<krPlayMusic*>{named}));
    // Before its game goes.
    rig.scene.DeleteEntity(unnamed, true);
    rig.scene.FlushPendingDeletes();
    EXPECT_TRUE(next.shared.activeNodes.empty());

    krPlayMusic* alone = rig.Node();
    alone->context = nullptr;
    rig.Fire(*alone);
    // With no game context the node plays nothing.
    EXPECT_EQ(alone->music, nullptr);
}

TEST(krPlayMusic, TrackKeysWrapAreIgnoredUnderAMenuAndStartAnIdleNode)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* node = rig.Node();
    // Before any music the list is empty: the key builds it and starts a track.
    rig.Keys(*node, false, true);
    EXPECT_EQ(rig.Playlist(), kGameMusic);
    // The next key on an empty list builds it and starts the seeded track, index 2.
    EXPECT_EQ(rig.shared.currentTrack, 2);
    EXPECT_TRUE(rig.shared.activeNodes.empty()) << "the idle node plays without being listed";
    // Next from index 2 wraps to 0, a.OGG; previous from 0 then wraps back to 2, c.ogg.
    rig.Keys(*node, false, true);
    EXPECT_EQ(MusicRig::Playing(*node), u"Music\\a.OGG");
    rig.Keys(*node, true, false);
    EXPECT_EQ(MusicRig::Playing(*node), u"Music\\Sub\\c.ogg");

    // scriptHost is swapped for an 8 MiB host so the node can read ActiveMenu; the old pointer is
    // restored afterwards.
    krLuaHost host{size_t(8) << 20};
    krLuaHost* saved = std::exchange(scriptHost, &host);
    host.RunString(0, krString(u"ActiveMenu = {}"));
    rig.Keys(*node, false, true);
    // Any non-nil ActiveMenu counts as an open menu, and the key leaves index 2 unchanged.
    EXPECT_EQ(rig.shared.currentTrack, 2) << "a menu is open";
    host.RunString(0, krString(u"ActiveMenu = nil"));
    rig.Keys(*node, false, true);
    // With the menu gone, next wraps 2 to 0.
    EXPECT_EQ(rig.shared.currentTrack, 0);
    scriptHost = saved;

    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(node->music, nullptr);
    // The reset drops the sound and moves the index from 0 to 1.
    EXPECT_EQ(rig.shared.currentTrack, 1) << "stopping steps on";
}

TEST(krPlayMusic, WithAnEmptyPlaylistTheKeysTheTrackEndAndTheStopLeaveTheIndexAtZero)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* node = rig.Node();
    // Puts the shared state into the empty-list case that each step below starts from.
    const auto emptied = [&rig]
    {
        rig.shared.playlist.clear();
        rig.shared.currentTrack = 0;
    };
    for (const bool previous : {false, true})
    {
        emptied();
        rig.Keys(*node, previous, !previous);
        EXPECT_EQ(rig.Playlist(), kGameMusic) << "built by the start; previous " << previous;
    }
    emptied();
    static_cast<HeardSound*>(node->music)->stream->End();
    krUpdateData step{};
    krSendMessage<krUpdate>(*node, step);
    EXPECT_EQ(rig.Playlist(), kGameMusic);
    emptied();
    // Index 2 with an empty list: the reset ends at 0, not 3.
    rig.shared.currentTrack = 2;
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(rig.shared.currentTrack, 0);
    EXPECT_EQ(node->music, nullptr);
}

TEST(krPlayMusic, KeepMusicLetsTheTrackPlayThroughAResetAndTheNodesEnd)
{
    MusicRig rig;
    rig.GameMusic();
    krPlayMusic* node = rig.Node();
    rig.Fire(*node);
    krSound* music = node->music;
    const int32_t track = rig.shared.currentTrack;
    // With keepMusic set, the reset keeps the sound playing and the index as it was, and only
    // takes the node off the active list.
    rig.shared.keepMusic = 1;
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(node->music, music);
    EXPECT_TRUE(rig.shared.activeNodes.empty()) << "only unlisted";
    EXPECT_EQ(static_cast<HeardSound*>(music)->stops, 0);
    EXPECT_EQ(rig.shared.currentTrack, track);
    rig.shared.keepMusic = 0;
    // With keepMusic cleared, destroying the node releases its sound, so no live sound is left.
    krSendMessage<krTriggerDestroy>(*node, unused);
    EXPECT_EQ(rig.device.audio->live.size(), 0u);

    // With the devices gone, firing still relays to the links once but adds nothing to the active
    // list.
    krEngine::Global().ReleaseDevices();
    krPlayMusic* silent = rig.Node();
    TestRelay* next = rig.Add<TestRelay>();
    silent->links = {next->GetEntityId()};
    rig.Fire(*silent);
    EXPECT_TRUE(rig.shared.activeNodes.empty()) << "no device, nothing listed";
    EXPECT_EQ(next->heard.size(), 1u);
}

TEST(krPlayMusic, RecordsOfVersions68And84LackTheFlagAndTheName)
{
    const auto record = [](int32_t version)
    {
        DumpBuilder dump;
        // Each record carries a name and a volume; the flag byte is written only from version 69.
        dump.Header(version, 1).NewObject(0, krPlayMusic::ClassId).String(u"Music\\a.OGG").Float(0.75f);
        if (version >= 69) dump.Int8(1);
        return dump.BasePart(0).Bytes();
    };
    for (const int32_t version : {68, 84, 85})
    {
        MissionRig rig;
        rig.Load(record(version));
        krPlayMusic* node = rig.Get<krPlayMusic>(0x10000);
        ASSERT_NE(node, nullptr) << version;
        EXPECT_EQ(node->volume, 0.75f);
        EXPECT_EQ(node->immediateStop, version >= 69 ? 1 : 0) << version;
        // Versions before 85 load an empty name even though the record carries one.
        EXPECT_EQ(node->musicName.View(), std::u16string_view(version >= 85 ? u"Music\\a.OGG" : u""))
            << version;
        DumpBuilder now;
        // Saving always writes the version 86 layout, with the name and the flag the node holds.
        now.Header(86, 1).NewObject(0, krPlayMusic::ClassId).String(version >= 85 ? u"Music\\a.OGG" : u"");
        now.Float(0.75f).Int8(version >= 69 ? 1 : 0).BasePart(0);
        EXPECT_EQ(rig.Save({0x10000}), now.Bytes()) << version;
    }
}

} // namespace
