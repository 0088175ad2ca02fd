/*
 * Tests how logic nodes are written to and read from mission dumps. One test loads the writer's
 * LogicMission, requires it to save back byte for byte, and checks that a byte-swapped save is not
 * read back. Another builds damaged start records and odd count and random records with
 * DumpBuilder: damaged ones must give one reading error, and odd ones must still save their bytes
 * after three firings. The last builds 5000 relays as a chain of roots, as a ring read from a
 * dump, and as a ring in memory, and counts the loop and reading-error lines on the console.
 */
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using mission::DumpBuilder;

TEST(krLogicRecords, EveryKindWritesWhatItReads)
{
    // The writer's mission of every logic kind, linked to each other, with
    // values other than the defaults.
    const std::vector<uint8_t> bytes = mission::LogicMission();
    for (const bool swap : {false, true})
    {
        MissionRig rig;
        // The mission loads as one root holding 8 entities, and saving that root gives back the
        // same bytes.
        const std::vector<int32_t> roots = rig.Load(bytes);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(rig.scene.GetEntityCount(), 8);
        EXPECT_EQ(rig.Save(roots), bytes);
        MissionRig other;
        other.Load(rig.Save(roots, swap));
        EXPECT_EQ(other.scene.GetEntityCount(), swap ? 0 : 8) << "the swapped copy is not read back";
    }
    MissionRig rig;
    rig.Load(bytes);
    // The test expects the count node at id 0x10001; once loaded, its count equals its saved start
    // count.
    const auto* count = rig.Get<krCountTrigger>(0x10001);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->count, count->startCount);
}

TEST(krLogicRecords, DamagedOrOddRecordsGiveALineOrTheirReading)
{
    // Builds a start trigger record whose map string length, team count and car count the case
    // chooses; only one car name follows, so a car count of 2 runs past the end.
    const auto start = [](int32_t mapLength, int32_t teamCount, int32_t carCount)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krStartTrigger::ClassId).Int8(0).Int8(0).Int32(0).Int32(0);
        dump.String(u"").String(u"").StringLength(mapLength, "Maps").Int8(0).String(u"").Int8(0).String(u"");
        dump.Int8(1).Int32(teamCount).Int32(0).Int32(0).Int32(carCount).String(u"Van");
        return dump.Bytes();
    };
    // Count records written with any start count, target and operation, including values a node
    // would not produce.
    const auto count = [](int32_t startCount, int32_t target, int32_t operation)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krCountTrigger::ClassId)
            .Int32(startCount)
            .Int32(target)
            .Int32(operation)
            .BasePart(0)
            .Bytes();
    };
    const auto random = [](int32_t picks)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krRandomTrigger::ClassId)
            .Int32(picks)
            .BasePart(0)
            .Bytes();
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // A reading error, or the number of objects read.
        bool damaged;
    };
    const Case cases[] = {
        {"team count -1", start(4, -1, 1), true},
        {"team count 0x7FFFFFFF", start(4, 0x7FFFFFFF, 1), true},
        {"car count past the end", start(4, 1, 2), true},
        {"map length -1", start(-1, 1, 1), true},
        {"map length 0x7FFFFFFF", start(0x7FFFFFFF, 1, 1), true},
        {"count operation 7", count(0, 1, 7), false},
        {"count 6 with target 0", count(0, 0, 6), false},
        {"start count INT_MAX", count(INT_MAX, 0, 5), false},
        {"random count -1", random(-1), false},
        {"random count 0x7FFFFFFF", random(0x7FFFFFFF), false},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        ConsoleCapture console;
        const std::vector<int32_t> roots = rig.Load(c.bytes);
        // A damaged record loads no roots and prints exactly one reading error naming the rig's
        // script path.
        EXPECT_EQ(roots.empty(), c.damaged) << c.name;
        EXPECT_EQ(console.Count(u"Reading error in Scripts\\Test.krScript"), c.damaged ? 1 : 0) << c.name;
        if (c.damaged) continue;
        // Read as the Part reads it; firing it is harmless.
        int32_t instigator = 0;
        for (int32_t i = 0; i < 3; ++i)
            krSendMessage<krTriggerMessage>(*rig.scene.GetEntity(roots[0]), instigator);
        // After three firings the node still saves the exact bytes it was read from.
        EXPECT_EQ(rig.Save(roots), c.bytes) << c.name;
    }
}

TEST(krLogicRecords, LongChainsAndRingsOfRelays)
{
    constexpr int32_t kRelays = 5000;
    // A chain listed as roots, each relay linked to the one before: no nesting.
    DumpBuilder chain;
    // Relay 0 has no links, and each later relay refers back to the object written just before it,
    // so no reference has to be read nested.
    chain.Header(86, kRelays).NewObject(0, krDummyTrigger::ClassId).BasePart(0);
    for (int32_t i = 1; i < kRelays; ++i)
        chain.NewObject(i, krDummyTrigger::ClassId).BasePart(1).Reference(i - 1);
    MissionRig rig;
    ConsoleCapture console;
    const std::vector<int32_t> roots = rig.Load(chain.Bytes());
    ASSERT_EQ(roots.size(), size_t(kRelays));
    int32_t instigator = 0;
    // Firing the last root runs back through the chain and prints one loop line, so 5000 relays
    // reach the firing cap.
    krSendMessage<krTriggerMessage>(*rig.scene.GetEntity(roots.back()), instigator);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 1);

    // A ring closes with a reference to a node not read yet: each record holds
    // the next one, past the reader's nesting cap.
    DumpBuilder ring;
    ring.Header(86, 1);
    // Each relay's one link is the record written next, and the final Reference(0) closes the
    // ring, so records nest past the reader's cap: no roots and one reading error.
    for (int32_t i = 0; i < kRelays; ++i)
        ring.NewObject(i, krDummyTrigger::ClassId).BasePart(1);
    ring.Reference(0);
    MissionRig other;
    EXPECT_TRUE(other.Load(ring.Bytes()).empty());
    EXPECT_EQ(console.Count(u"Reading error in"), 1);

    // Built in memory, a ring fires until the cap.
    MissionRig memory;
    std::vector<krDummyTrigger*> nodes;
    for (int32_t i = 0; i < kRelays; ++i)
        nodes.push_back(memory.Add<krDummyTrigger>());
    // Links node i to node i + 1 modulo kRelays, so the last node closes the ring back to the
    // first.
    for (int32_t i = 0; i < kRelays; ++i)
        nodes[size_t(i)]->links = {nodes[size_t((i + 1) % kRelays)]->GetEntityId()};
    // The firing and then the reset each go round the ring to the cap, adding two loop lines to
    // the chain's one.
    krSendMessage<krTriggerMessage>(*nodes[0], instigator);
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*nodes[0], unused);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 3);
}

} // namespace
