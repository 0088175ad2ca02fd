#include "game/missions/actions/krTextNote.h"

#include "game/missions/actions/krCreateCar.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{

TEST(krTextNote, AnEnabledNotePassesTheFiringOnWithItsInstigator)
{
    MissionRig rig;
    auto* note = rig.Add<krTextNote>();
    EXPECT_TRUE(note->text.EqualsW(u"Text"));
    TestRelay* next = rig.Add<TestRelay>();
    next->enabled = 0;
    note->links = {next->GetEntityId()};
    TestRelay* first = rig.Add<TestRelay>();
    first->links = {note->GetEntityId()};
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
    EXPECT_TRUE(reader.Get<krTextNote>(0x10000)->text.IsEmpty());

    note->text = krString(u"Two\r\nlines");
    MissionRig again;
    ASSERT_EQ(again.Load(rig.Save({note->GetEntityId()})).size(), 1u);
    EXPECT_TRUE(again.Get<krTextNote>(0x10000)->text.EqualsW(u"Two\r\nlines"));
}

TEST(krTextNote, TheDemoStartsTheStandingsThroughANote)
{
    MissionRig rig;
    const std::vector<int32_t> roots = rig.Load(mission::DemoMission(), 1, ModeTriggerFactories());
    ASSERT_FALSE(roots.empty());
    std::vector<krMessageReceiver*> notes;
    rig.scene.FindAllEntitiesOfClass(notes, krTextNote::ClassId);
    ASSERT_EQ(notes.size(), 1u);
    auto* note = static_cast<krTextNote*>(notes[0]);
    // The note fires once the start has made the cars that race.
    const auto* start = rig.Get<krTrigger>(roots[0]);
    const auto noteAt = std::find(start->links.begin(), start->links.end(), note->GetEntityId());
    ASSERT_NE(noteAt, start->links.end());
    for (auto link = noteAt; link != start->links.end(); ++link)
        EXPECT_FALSE(rig.scene.GetEntity(*link)->IsKindOf(krCreateCar::ClassId));
    EXPECT_TRUE(rig.scene.GetEntity(*std::prev(noteAt))->IsKindOf(krCreateCar::ClassId));
    ASSERT_EQ(note->links.size(), 1u);
    const auto* variable = rig.Get<krEditorAddVariable>(note->links[0]);
    ASSERT_NE(variable, nullptr);
    EXPECT_TRUE(variable->scriptText.EqualsW(u"FinishStart()"));
}

} // namespace
