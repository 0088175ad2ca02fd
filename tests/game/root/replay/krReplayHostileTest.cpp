/*
 * Tests how krReplay reads replay files: damaged byte streams, the worked file, and a player's
 * lifetime across session scenes. Each damaged case from replay::DamagedReplays is put into the
 * rig's file system and opened by a fresh krReplay against one shared ContextRig. The test counts
 * the console lines the open adds, checks that a rejected file leaves the session's player setups
 * and lap count untouched, and compares the named cases with their expected contents. The other
 * tests round-trip the worked layout through WriteReplay and ReadReplayFile, move a player between
 * session scenes, and restart a player whose file holds no scripts.
 */
#include "tests/game/root/replay/krReplayTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{

// What a damaged file gives: the player's contents and the console lines.
struct HostileOutcome
{
    // Counts and end time as the player reports them after reading the file; lines is how many
    // console lines the open added.
    size_t scripts;
    size_t events;
    float endTime;
    int lines;
};

// Every case may add at most one console line and keep at most one event, whether or not it is
// named.
TEST(krReplay, DamagedFilesGiveALineAndNeverReadOutsideTheFile)
{
    // Named cases; every other (the cuts of the worked file) only has to be survived.
    const std::map<std::string, HostileOutcome> expected = {
        {"cut at 9", {0, 0, 0.0f, 0}},
        {"wrong magic", {0, 0, 0.0f, 0}},
        {"version 3", {0, 0, 0.0f, 1}},
        {"script count -1", {0, 0, 0.0f, 1}},
        {"script count 2147483647", {0, 0, 0.0f, 1}},
        {"player count -1", {0, 0, 0.0f, 1}},
        {"player count 2147483647", {0, 0, 0.0f, 1}},
        {"payload length -28", {1, 0, 0.0f, 1}},
        {"payload length 2147483647", {1, 0, 0.0f, 1}},
        {"another message", {1, 0, 12.25f, 1}},
        {"8-byte firing", {1, 0, 12.25f, 1}},
        {"firing from a connection", {1, 0, 12.25f, 1}},
        {"no end record", {1, 1, 6.5f, 0}},
        {"cut at 658", {1, 0, 0.0f, 1}},
    };
    ContextRig rig;
    krPlayerSetup kept;
    kept.name = krString(u"Kept");
    size_t named = 0;
    for (const auto& [name, bytes] : replay::DamagedReplays())
    {
        SCOPED_TRACE(name);
        // Reset on each pass, because an accepted case such as "payload length -28" may overwrite
        // the setups and lap count and would hide a later case's changes.
        rig.context.playerSetups = {kept};
        rig.context.lapCount = 42;
        rig.files.Put(u"Replays\\bad.krReplay", ReplayText(bytes));
        // The console keeps lines from earlier cases, so only the difference from this count
        // belongs to the current file.
        const size_t linesBefore = rig.console.Lines().size();
        krReplay player(krString(u"Replays\\bad.krReplay"), &rig.context);
        const int lines = int(rig.console.Lines().size() - linesBefore);
        EXPECT_LE(lines, 1);
        EXPECT_LE(player.GetEvents().size(), 1u);
        // A player with no scripts counts as a rejected file, and only then must the seeded
        // session values survive.
        if (player.GetScripts().empty())
        {
            // Nothing of a rejected file reaches the session.
            EXPECT_EQ(rig.context.lapCount, 42);
            ASSERT_EQ(rig.context.playerSetups.size(), 1u);
            EXPECT_EQ(rig.context.playerSetups[0].name.View(), u"Kept");
        }
        const auto found = expected.find(name);
        if (found == expected.end()) continue;
        ++named;
        EXPECT_EQ(player.GetScripts().size(), found->second.scripts);
        EXPECT_EQ(player.GetEvents().size(), found->second.events);
        // Exact float comparison holds because 12.25 and 6.5 are exactly representable.
        EXPECT_EQ(player.GetEndTime(), found->second.endTime);
        EXPECT_EQ(lines, found->second.lines);
    }
    // Fails if a named case is not produced by DamagedReplays, which would otherwise skip its
    // checks without notice.
    EXPECT_EQ(named, expected.size());
}

TEST(krReplay, TheWorkedFileReadsBackAsWritten)
{
    const std::vector<uint8_t> bytes = replay::WriteReplay(replay::WorkedReplay());
    const std::optional<krReplayContents> contents = ReadReplayFile(bytes, krString(u"worked"));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->version, 2);
    EXPECT_EQ(Texts(contents->scripts), std::vector<std::u16string>{u"Scripts\\Race01.krScript"});
    EXPECT_EQ(contents->lapCount, 3);
    EXPECT_EQ(contents->reservedValue, -1);
    ASSERT_EQ(contents->players.size(), 1u);
    EXPECT_EQ(contents->players[0].name.View(), u"Bob");
    EXPECT_EQ(contents->players[0].car.View(), u"Car01");
    EXPECT_EQ(contents->players[0].factors[5], 5.0f);
    ASSERT_EQ(contents->events.size(), 1u);
    EXPECT_EQ(contents->events[0].time, 1.5f);
    // 65540 is 0x10004.
    EXPECT_EQ(contents->events[0].targetId, 65540);
    EXPECT_EQ(contents->events[0].messageId, krKeyTriggerFire::ClassId);
    EXPECT_EQ(contents->endTime, 12.25f);
}

TEST(krReplay, APlayerOutlivesTheSessionScenesItPlaysIn)
{
    ContextRig rig;
    rig.Set(u"RecordReplay", u"0");
    rig.AddMission(kRaceMission);
    auto made = std::make_unique<krReplay>(krString(u"Replays\\gone.krReplay"), &rig.context);
    krReplay* player = made.get();
    // The context takes ownership of the player; the raw pointer is kept for the checks that
    // follow.
    rig.context.SetReplayPlayer(std::move(made));
    EXPECT_TRUE(rig.context.IsPlayingReplay());
    EXPECT_EQ(player->GetOwnerScene(), nullptr) << "held until a level starts";
    rig.context.StartLevel(krString(kRaceMission), true, true, true);
    EXPECT_EQ(player->GetOwnerScene(), rig.Scene());
    // New session scenes free the old one; the player is taken back out of it.
    rig.context.gameLayer.reset();
    rig.context.CreateNetSessions();
    EXPECT_EQ(rig.context.GetReplayPlayer(), player);
    EXPECT_EQ(player->GetOwnerScene(), nullptr);
    EXPECT_TRUE(rig.context.IsReplayEntity(player));
    // The context's end deletes the one it holds.
}

TEST(krReplay, ARestartWithoutScriptsLeavesTheLevelRunning)
{
    ContextRig rig;
    rig.Set(u"RecordReplay", u"0");
    rig.AddMission(kRaceMission);
    rig.context.StartLevel(krString(kRaceMission), true, true, true);
    krGameLayer* layer = rig.Layer();
    ReplayLevelWatch watch(rig.context, [] { return 0.0f; });
    // As after a recording that no file system took.
    auto made = std::make_unique<krReplay>(krString(u"Replays\\gone.krReplay"), &rig.context);
    krReplay* player = made.get();
    // The context keeps only a raw pointer, and the scene owns the player.
    rig.context.replayPlayer = player;
    rig.Scene()->AddEntity(std::move(made));
    // No file was put under this name, so the player has no scripts; Restart logs a line and
    // reloads nothing.
    player->Restart();
    EXPECT_EQ(rig.console.Count(u"no mission scripts to restart from"), 1);
    EXPECT_EQ(watch.restarts, 0);
    EXPECT_EQ(rig.Layer(), layer);
    // With nothing loaded, the seek leaves the clock at zero and asks for no loop.
    player->SeekTo(3.0f);
    EXPECT_EQ(player->GetClock(), 0.0f);
    EXPECT_FALSE(player->WantsLoopSeek());
}

} // namespace
