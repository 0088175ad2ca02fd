// The race nodes' records in mission dumps: the writer's layout read back,
// every older layout the readers branch on, and damaged dumps.
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/RaceMission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using mission::DumpBuilder;

// The writer's course is loaded and its second gate and finish are checked field by field. Saving
// it again must reproduce the input byte for byte.
TEST(krRaceRecords, TheWritersCourseReadsBackWholeAndWritesTheSameBytes)
{
    const std::vector<uint8_t> bytes = mission::RaceMission();
    RaceRig rig;
    const std::vector<int32_t> roots = rig.Load(bytes);
    ASSERT_EQ(roots.size(), 1u);
    // Start, three gates, the finish line, the racers' target.
    const int32_t first = roots[0] + 1, second = first + 1, third = second + 1, finishId = third + 1;
    const krCheckpoint* gate = rig.Get<krCheckpoint>(second);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->position.x, 100.0f);
    EXPECT_EQ(gate->rotation.y, 0.70710677f);
    EXPECT_EQ(gate->size, 40.0f);
    EXPECT_EQ(gate->time, 30.0f);
    EXPECT_EQ(gate->rotate, 0);
    EXPECT_EQ(gate->meshName.View(), u"Checkpoint.KRM");
    EXPECT_EQ(gate->soundName.View(), u"Checkpoint.WAV");
    EXPECT_EQ(gate->hudTextureName.View(), u"Gate.KRT");
    EXPECT_EQ(gate->visualTextureName.View(), u"Glow.KRT");
    EXPECT_EQ(gate->links, std::vector<int32_t>{third});
    EXPECT_EQ(gate->alternateLinks, std::vector<int32_t>{third});
    const krFinish* finish = rig.Get<krFinish>(finishId);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->lapCount, 3);
    EXPECT_EQ(finish->lapLinks, std::vector<int32_t>{first});
    EXPECT_EQ(finish->racerSources, std::vector<int32_t>{finishId + 1});
    EXPECT_EQ(mission::SaveMission(rig.scene, roots), bytes);

    // The swapped copy reverses the numbers (the gate's time of 30) and keeps
    // the characters in order.
    const std::vector<uint8_t> swapped = mission::SaveMission(rig.scene, roots, true);
    // find returns an offset, or the buffer's size when the pattern is absent, so the ASSERT
    // checks that the time bytes exist. The 8 is the length of Gate.KRT, the gate's HUD texture
    // name; it sits at the same offset in the swapped copy, while the characters after it stay in
    // order.
    ASSERT_EQ(swapped.size(), bytes.size());
    const auto find = [](const std::vector<uint8_t>& in, std::vector<uint8_t> what)
    { return std::search(in.begin(), in.end(), what.begin(), what.end()) - in.begin(); };
    const auto time = find(bytes, {0x00, 0x00, 0xF0, 0x41});
    ASSERT_LT(size_t(time), bytes.size());
    EXPECT_EQ(find(swapped, {0x41, 0xF0, 0x00, 0x00}), time);
    const auto icon = find(bytes, {8, 0, 0, 0, 'G', 'a', 't', 'e'});
    EXPECT_EQ(find(swapped, {0, 0, 0, 8, 'G', 'a', 't', 'e'}), icon);
    // Every race kind's single record must load as one root on its own.
    for (const auto& [kind, record] : mission::RaceKindMissions())
    {
        RaceRig reader;
        EXPECT_EQ(reader.Load(record).size(), 1u) << kind;
    }
}

// These are the checkpoint fields whose value depends on the layout version of the dump.
struct CheckpointFields
{
    float w;
    float size;
    const char16_t* mesh;
    const char16_t* visual;
    uint8_t rotate;
    uint8_t sphere;
    uint8_t plane;
    float time;
};

CheckpointFields Expected(int32_t version)
{
    return {version >= 80 ? 4.0f : 0.0f,
            version >= 42 ? 30.0f : -1.0f,
            version >= 86 ? u"Gate.KRM" : u"Checkpoint.KRM",
            version >= 46 ? u"Glow.KRT" : u"",
            uint8_t(version >= 72 ? 0 : 1),
            uint8_t(version >= 74 ? 0 : 1),
            uint8_t(version >= 74 ? 1 : 0),
            version >= 82 ? 12.0f : -1.0f};
}

TEST(krRaceRecords, EveryOlderCheckpointLayoutReadsWhatItHeldAndKeepsTheRest)
{
    // The list holds each threshold together with the version just below it (41/42, 45/46, 71/72,
    // 73/74, 79/80, 81/82, 85/86), plus 30 as the oldest.
    for (const int32_t version : {30, 41, 42, 45, 46, 71, 72, 73, 74, 79, 80, 81, 82, 85, 86})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krCheckpoint::ClassId);
        // The record links to object 0, which is the gate itself, so both link lists resolve to
        // the gate's own id.
        mission::CheckpointRecord(dump, version, {0}).BasePart(1).Reference(0);
        RaceRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        ASSERT_EQ(roots.size(), 1u) << version;
        const krCheckpoint* gate = rig.Get<krCheckpoint>(roots[0]);
        const CheckpointFields want = Expected(version);
        EXPECT_EQ(gate->position.z, 3.0f) << version;
        EXPECT_EQ(gate->position.w, want.w) << version;
        EXPECT_EQ(gate->rotation.w, 1.0f) << version;
        EXPECT_EQ(gate->size, want.size) << version;
        EXPECT_EQ(gate->meshName.View(), want.mesh) << version;
        EXPECT_EQ(gate->soundName.View(), u"Gate.WAV") << version;
        EXPECT_EQ(gate->hudTextureName.View(), u"Gate.KRT") << version;
        EXPECT_EQ(gate->visualTextureName.View(), want.visual) << version;
        EXPECT_EQ(gate->alwaysVisible, 1) << version;
        EXPECT_EQ(gate->rotate, want.rotate) << version;
        EXPECT_EQ(gate->sphereCheckPoint, want.sphere) << version;
        EXPECT_EQ(gate->planeCheckPoint, want.plane) << version;
        EXPECT_EQ(gate->time, want.time) << version;
        EXPECT_EQ(gate->alternateLinks, std::vector<int32_t>{roots[0]}) << version;
        EXPECT_EQ(gate->links, std::vector<int32_t>{roots[0]}) << version;
    }
}

TEST(krRaceRecords, EveryOlderFinishLayoutReadsWhatItHeldAndKeepsTheRest)
{
    // The versions bracket the two finish thresholds: the track direction becomes −1 from 44, and
    // the AI look-ahead becomes 2.5 from 45. Below those, the values read are 1 and 1.0.
    for (const int32_t version : {20, 43, 44, 45, 86})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krFinish::ClassId);
        mission::FinishRecord(dump, version, {0}).BasePart(0);
        RaceRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        ASSERT_EQ(roots.size(), 1u) << version;
        const krFinish* finish = rig.Get<krFinish>(roots[0]);
        EXPECT_EQ(finish->lapCount, 3) << version;
        EXPECT_EQ(finish->trackDirection, version >= 44 ? -1 : 1) << version;
        EXPECT_EQ(finish->aiLookAheadTime, version >= 45 ? 2.5f : 1.0f) << version;
        EXPECT_EQ(finish->lapLinks, std::vector<int32_t>{roots[0]}) << version;
        EXPECT_TRUE(finish->extraLinks.empty() && finish->racerSources.empty()) << version;
    }
}

TEST(krRaceRecords, DamagedRaceRecordsGiveOneLineAndNoObject)
{
    // The gate fixture is written by hand: nine floats, a mesh name whose declared length is
    // meshCount, three empty strings, four bytes, a float of −1, then the count of alternates.
    // gate(0, 8) is the well-formed form, which the first check confirms reads.
    const auto gate = [](int32_t alternates, int32_t meshCount)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krCheckpoint::ClassId);
        for (int i = 0; i < 9; ++i)
            dump.Float(0.0f);
        dump.StringLength(meshCount, "Gate.KRM").String(u"").String(u"").String(u"");
        dump.Int8(0).Int8(1).Int8(0).Int8(0).Float(-1.0f).Int32(alternates);
        return dump.BasePart(0).Bytes();
    };
    // The finish fixture writes the extra-link, lap-link and racer counts in that order, so each
    // case corrupts one of them.
    const auto finish = [](int32_t extra, int32_t laps, int32_t racers)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krFinish::ClassId).Int32(2).Int32(1).Float(1.0f);
        return dump.Int32(extra).Int32(laps).Int32(racers).BasePart(0).Bytes();
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"alternates -1", gate(-1, 8)},
        {"alternates 2^31-1", gate(0x7FFFFFFF, 8)},
        {"mesh name -1", gate(0, -1)},
        {"mesh name 2^31-1", gate(0, 0x7FFFFFFF)},
        {"mesh name past the end", gate(0, 300)},
        {"extra links -1", finish(-1, 0, 0)},
        {"lap links 2^31-1", finish(0, 0x7FFFFFFF, 0)},
        {"racers -1", finish(0, 0, -1)},
    };
    EXPECT_EQ(RaceRig().Load(gate(0, 8)).size(), 1u) << "the fixture itself reads";
    const std::vector<uint8_t> course = mission::RaceMission();
    // The course is also cut at every 7th byte from offset 10 (10, 17, 24 and so on). Each cut
    // must fail like the hand-made cases.
    for (size_t cut = 10; cut < course.size(); cut += 7)
        cases.push_back({"course cut", mission::Cut(course, cut)});
    for (const Case& c : cases)
    {
        RaceRig rig;
        // Each damaged dump must load no root, add no entity to the scene, and print the reading
        // error exactly once.
        const int32_t before = rig.scene.GetEntityCount();
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.name;
        EXPECT_EQ(rig.scene.GetEntityCount(), before) << c.name;
        EXPECT_EQ(console.Count(u"Reading error in Scripts\\Race.krScript"), 1)
            << c.name << " " << c.bytes.size();
    }
}

} // namespace
