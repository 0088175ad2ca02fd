/*
 * Tests that krReplayRecorder writes the same bytes as replay::WriteReplay for the matching
 * layout. RecorderRig loads the race level with automatic recording off, then MakeRecorder adds a
 * recorder to the scene and registers it with the context. The recorder's entity id is read before
 * Release, because the expected layout must carry it. The last test covers the context's own
 * recorder on each level load.
 */
#include "tests/game/root/replay/krReplayTestRig.h"

#include <gtest/gtest.h>

namespace
{

// A race level without a recorder of its own; the test makes one.
struct RecorderRig : ContextRig
{
    RecorderRig()
    {
        // With RecordReplay at "0", LoadLevel makes no recorder, as the last test shows, so
        // MakeRecorder's recorder is the only one.
        Set(u"RecordReplay", u"0");
        AddMission(kRaceMission);
        context.LoadLevel(krString(kRaceMission), true, true, true);
    }

    krReplayRecorder* MakeRecorder()
    {
        // The scene owns the recorder, and the context holds the raw pointer.
        auto recorderOwned =
            std::make_unique<krReplayRecorder>(krString(kFileName), krString(kRaceMission), &context);
        auto* recorder = recorderOwned.get();
        context.replayRecorder = recorder;
        Scene()->AddEntity(std::move(recorderOwned));
        return recorder;
    }
    std::vector<uint8_t> Written() { return ReplayBytes(files.Get(kFileName)); }

    static constexpr char16_t kFileName[] = u"Replays\\test.krReplay";
};

krPlayerSetup Bob()
{
    krPlayerSetup bob;
    bob.name = krString(u"Bob");
    bob.car = krString(u"Car01");
    // Set only to show that factor 7 is absent from the written file.
    bob.factors[7] = 9.0f; // not stored
    return bob;
}

TEST(krReplayRecorder, WritesTheWorkedFileAsTheWriterDoes)
{
    RecorderRig rig;
    rig.context.lapCount = 3;
    krReplayRecorder* recorder = rig.MakeRecorder();
    // The set-up is taken at the first event, not at construction.
    rig.context.playerSetups = {Bob()};
    float stamp = 1.5f;
    EXPECT_EQ(recorder->RecordMessage(1.5f, 65540, krKeyTriggerFire::ClassId, &stamp, 4, 0, 0), 1);
    // The three adds sum to 12.25, the worked file's end time.
    recorder->AddTime(12.0f);
    recorder->AddTime(0.0f);
    recorder->AddTime(0.25f);
    const int32_t id = recorder->GetEntityId();
    recorder->Release(true);
    EXPECT_EQ(rig.context.replayRecorder, nullptr);

    replay::ReplayLayout worked = replay::WorkedReplay();
    // The id depends on the rig's scene, so it replaces the worked layout's id.
    worked.recorderId = id;
    const std::vector<uint8_t> bytes = rig.Written();
    EXPECT_EQ(bytes, replay::WriteReplay(worked));
    ASSERT_EQ(bytes.size(), 663u);
    EXPECT_EQ(ReplayText(bytes).substr(0, 15), std::string("KR2\0\0\0\0\6\0\0\0\2\0\0\0", 15));
    EXPECT_EQ(bytes[50], 3);         // lap count
    EXPECT_EQ(bytes[62], 3);         // name length of "Bob"
    // The low byte of 0x10004 sits at offset 4 of the event record and 0x01 sits at offset 6.
    EXPECT_EQ(bytes[627 + 4], 0x04); // target 65540 = 0x10004
    EXPECT_EQ(bytes[627 + 6], 0x01);
}

TEST(krReplayRecorder, ARecordingClosedBeforeAnyEventHoldsSetUpAndEndOnly)
{
    RecorderRig rig;
    krReplayRecorder* recorder = rig.MakeRecorder();
    recorder->AddTime(0.5f);
    const int32_t id = recorder->GetEntityId();
    // A second krSceneAdd has no room in the file.
    recorder->HandleMessage(krSceneAdd::ClassId, nullptr, 0, 0, 0);
    recorder->Release(true);

    replay::ReplayLayout layout;
    layout.recorderId = id;
    layout.scripts = {kRaceMission};
    layout.endTime = 0.5f;
    EXPECT_EQ(rig.Written(), replay::WriteReplay(layout));
}

TEST(krReplayRecorder, EmptyNamesAndWideCharactersKeepTheirCountsAndLowBytes)
{
    RecorderRig rig;
    // Only the low byte of each character is written, so U+0141 becomes 0x41 and U+0158 becomes
    // 0x58, while the character counts stay the same.
    rig.context.gameLayer->LoadedMissions = {krString(u"\u0141a"), krString()};
    krPlayerSetup wide = Bob();
    wide.name = krString();
    wide.car = krString(u"\u0158\u00e9");
    wide.ai = true;
    wide.aiNumber = 2;
    // A noSlot of 5 is written as the flag 1, and ai true is written as 1.
    wide.noSlot = 5;
    wide.carSetup.bytes[0] = 7;
    wide.carSetup.bytes[511] = 8;
    wide.carSetup.bytes[512] = 9; // beyond what is stored
    rig.context.playerSetups = {wide};
    krReplayRecorder* recorder = rig.MakeRecorder();
    const int32_t id = recorder->GetEntityId();
    recorder->Release(true);

    replay::ReplayLayout layout;
    layout.recorderId = id;
    layout.scripts = {u"\u0041a", u""};
    replay::Player player;
    player.car = u"\u0058\u00e9";
    player.ai = 1;
    player.aiNumber = 2;
    player.noSlot = 1;
    player.setup[0] = 7;
    player.setup[511] = 8;
    layout.players = {player};
    EXPECT_EQ(rig.Written(), replay::WriteReplay(layout));
}

TEST(krReplayRecorder, EachLoadRecordsUnderTheLocalTimeUnlessTurnedOffOrPlaying)
{
    // Date and time fields are written without zero padding.
    EXPECT_EQ(ReplayFileName({2012, 5, 7, 13, 4, 9, 123}).View(), u"Replays\\2012-5-7 13-4-9-123.krReplay");

    ContextRig rig;
    rig.AddMission(kRaceMission);
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    ASSERT_NE(rig.context.replayRecorder, nullptr);
    // The first entity of a fresh session scene.
    EXPECT_EQ(rig.context.replayRecorder->GetEntityId(), 3);
    EXPECT_EQ(rig.context.replayRecorder->GetOwnerScene(), rig.Scene());
    EXPECT_EQ(ReplayFiles().size(), 1u);
    // A restart keeps the recorder.
    krReplayRecorder* recorder = rig.context.replayRecorder;
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    EXPECT_EQ(rig.context.replayRecorder, recorder);

    rig.context.ReleaseReplay();
    EXPECT_EQ(rig.context.replayRecorder, nullptr);
    rig.Set(u"RecordReplay", u"0");
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    EXPECT_EQ(rig.context.replayRecorder, nullptr);
    // A value of "2" records as well.
    rig.Set(u"RecordReplay", u"2");
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    EXPECT_NE(rig.context.replayRecorder, nullptr);
}

} // namespace
