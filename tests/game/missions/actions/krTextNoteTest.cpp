/*
 * Checks the text note. An enabled note passes a firing on with its instigator and replicates it
 * as one packet, while a disabled one swallows it. Its saved record is the text followed by the
 * base part, round-tripping both empty and multi-line text.
 */
#include "game/missions/actions/krTextNote.h"

#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

TEST(krTextNote, AnEnabledNotePassesTheFiringOnWithItsInstigator)
{
    MissionRig rig;
    auto* note = rig.Add<krTextNote>();
    // A new note starts with the text "Text".
    EXPECT_TRUE(note->text.EqualsW(u"Text"));
    TestRelay* next = rig.Add<TestRelay>();
    next->enabled = 0;
    note->links = {next->GetEntityId()};
    TestRelay* first = rig.Add<TestRelay>();
    first->links = {note->GetEntityId()};
    // With server and steam both set, the firing is replicated: one packet addressed to the note,
    // its payload the instigator 42 as four little-endian bytes.
    rig.game.server = rig.game.steam = true;
    SteamSendRecorder steam;
    first->FireFrom(42, false);
    EXPECT_EQ(next->heard, std::vector<int32_t>{42});
    ASSERT_EQ(steam.packets.size(), 1u);
    EXPECT_EQ(steam.packets[0].target, note->GetEntityId());
    EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{42, 0, 0, 0}));

    // Disabled, it swallows the firing: no links, no replication.
    note->enabled = 0;
    first->FireFrom(43, false);
    EXPECT_EQ(next->heard.size(), 1u);
    EXPECT_EQ(steam.packets.size(), 1u);
}

TEST(krTextNote, ItsRecordIsTheTextThenTheBasePart)
{
    using mission::DumpBuilder;
    MissionRig rig;
    auto* note = rig.Add<krTextNote>();
    note->text = krString();
    const std::vector<uint8_t> empty = rig.Save({note->GetEntityId()});
    EXPECT_EQ(empty,
              DumpBuilder().Header(86, 1).NewObject(0, krTextNote::ClassId).Int32(0).BasePart(0).Bytes())
        << "an empty text is a count of 0";
    MissionRig reader;
    ASSERT_EQ(reader.Load(empty).size(), 1u);
    // In a fresh reader the loaded note takes the id 0x10000.
    EXPECT_TRUE(reader.Get<krTextNote>(0x10000)->text.IsEmpty());

    note->text = krString(u"Two\r\nlines");
    MissionRig again;
    ASSERT_EQ(again.Load(rig.Save({note->GetEntityId()})).size(), 1u);
    // Both the carriage return and the line feed must survive the round trip.
    EXPECT_TRUE(again.Get<krTextNote>(0x10000)->text.EqualsW(u"Two\r\nlines"));
}

} // namespace
