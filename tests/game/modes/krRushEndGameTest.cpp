// The rush end-of-game node: its values saved and read, earned cars before
// lost ones; firing it does nothing; krDeadSequence moves the scene's next id
// on, never back.
#include "game/modes/krRushEndGame.h"
#include "engine/core/base/krClassId.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

namespace
{

TEST(krRushEndGame, WritesItsValuesAndTheEarnedCarsBeforeTheLostOnes)
{
    // Nodes are saved through the scene the rig owns, so the node is added with rig.Add, which
    // also points its context at the rig's game.
    RushRig rig;
    auto* node = rig.Add<krRushEndGame>();
    node->respect = 100;
    node->money = 2500;
    node->contacts = 3;
    node->earnedCars = {krString(u"abcd")};
    const std::vector<uint8_t> saved = mission::SaveMission(rig.scene, {node->GetEntityId()});
    // The node's own part of the record as saved; DumpBuilder puts the header and object start
    // before it and the base part after it, so any change to the fields' order or sizes breaks
    // this comparison.
    const std::vector<uint8_t> own = {0x64, 0, 0, 0, 0xC4, 0x09, 0,   0,   3,   0,   0, 0, 1, 0,
                                      0,    0, 4, 0, 0,    0,    'a', 'b', 'c', 'd', 0, 0, 0, 0};
    mission::DumpBuilder expected;
    expected.Header(86, 1).NewObject(0, krRushEndGame::ClassId);
    expected.Raw({reinterpret_cast<const char*>(own.data()), own.size()}).BasePart(0);
    EXPECT_EQ(saved, expected.Bytes());

    // Swapped, the earned count reads 00 00 00 01.
    const std::vector<uint8_t> swapped = mission::SaveMission(rig.scene, {node->GetEntityId()}, true);
    // Only that the swapped count appears somewhere in the dump is checked, not where it appears.
    const std::vector<uint8_t> count = {0, 0, 0, 1};
    EXPECT_NE(std::search(swapped.begin(), swapped.end(), count.begin(), count.end()), swapped.end());

    // Lost cars are set only after the first save, so the round trip below checks both lists, the
    // lost one with two entries so that order is checked.
    node->lostCars = {krString(u"Old"), krString(u"Older")};
    RushRig reader;
    // Load returns the ids of the root objects read; one saved node gives one root.
    const std::vector<int32_t> roots = reader.Load(mission::SaveMission(rig.scene, {node->GetEntityId()}));
    ASSERT_EQ(roots.size(), 1u);
    const auto* read = reader.Get<krRushEndGame>(roots[0]);
    EXPECT_EQ(read->money, 2500);
    ASSERT_EQ(read->earnedCars.size(), 1u);
    EXPECT_EQ(read->earnedCars[0].View(), u"abcd");
    ASSERT_EQ(read->lostCars.size(), 2u);
    EXPECT_EQ(read->lostCars[1].View(), u"Older");
}

TEST(krRushEndGame, FiringDoesNothingAndTheDeadSequenceOnlyRaisesTheNextId)
{
    // Both enabled states must give the same result: neither the firing nor the dead sequence
    // depends on the flag.
    for (const bool enabled : {true, false})
    {
        RushRig rig;
        rig.rush.server = rig.rush.steam = true;
        auto* node = rig.Add<krRushEndGame>();
        auto* relay = rig.Add<TestRelay>();
        node->links = {relay->GetEntityId()};
        node->enabled = enabled ? 1 : 0;
        SteamSendRecorder steam;
        // Fire reports the message handled with 1, yet nothing reaches the relay and nothing is
        // sent, even with server and Steam both set.
        EXPECT_EQ(rig.Fire(*node, 4), 1) << "handled";
        EXPECT_TRUE(relay->heard.empty());
        EXPECT_TRUE(steam.packets.empty());

        // Starting at 100, below the sequence's 500, so the message has to raise it.
        rig.scene.SetNextEntityId(100);
        krDeadSequenceData sequence{500, 4};
        krSendMessage<krDeadSequence>(*node, sequence);
        EXPECT_EQ(rig.scene.GetNextEntityId(), 500u);
        EXPECT_TRUE(relay->heard.empty());
        // Lower, zero and negative ids are all ignored: the next id stays at 500.
        for (const int32_t lower : {200, 0, -1})
        {
            sequence.nextId = lower;
            krSendMessage<krDeadSequence>(*node, sequence);
            EXPECT_EQ(rig.scene.GetNextEntityId(), 500u) << "ids below it may be taken";
        }
    }
}

} // namespace
