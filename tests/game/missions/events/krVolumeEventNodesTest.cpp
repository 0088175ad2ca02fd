/*
 * Drives the enter, leave and near volume event kinds and the player car node through a MissionRig
 * and checks what they answer, record and fire. CheckVolumeEvent runs the same sequence for each
 * event kind with its own message: an event on an entity, then one with word 0, a target query,
 * then the same steps again while disabled. The other tests cover repeated entries, the player car
 * node's instigator log, the record layouts across versions and swapped copies, and a whole
 * editor-saved mission that reads and writes back unchanged.
 */
#include "game/missions/events/krVolumeEventNodes.h"

#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// Expected targets after the first event {7, 42} on a preset target of 99: mode 0 takes the second
// word (42), mode 1 the first word (7), and mode 2 leaves 99.
template <class Kind, class Message> void CheckVolumeEvent()
{
    struct Case
    {
        int32_t referMode;
        int32_t targetAfterFirst;
    };
    for (const Case c : {Case{0, 42}, Case{1, 7}, Case{2, 99}})
    {
        MissionRig rig;
        Kind* node = rig.Add<Kind>();
        TestRelay* next = rig.Add<TestRelay>();
        // A disabled relay still logs what it heard but returns before FireFrom, so the firing
        // stops at it and the count of heard ids stays exact.
        next->enabled = 0;
        node->links = {next->GetEntityId()};
        node->referMode = c.referMode;
        node->target = 99;
        krVolumeData event{7, 42};
        // A result of 1 means the kind handled this message; the other kinds' messages give 0 (see
        // the next test).
        ASSERT_EQ(krSendMessage<Message>(*node, event), 1);
        EXPECT_EQ(node->target, c.targetAfterFirst) << Kind::ClassName().ToUtf8() << " mode " << c.referMode;
        EXPECT_EQ(next->heard, std::vector<int32_t>{node->GetEntityId()}) << "fired with its own id";

        // A volume on no entity: word 0 is 0. Every event fires, target 0 too.
        krVolumeData unattached{0, 43};
        krSendMessage<Message>(*node, unattached);
        EXPECT_EQ(next->heard.size(), 2u);
        // Traced for the event {0, 43}: mode 0 stores 43, mode 1 stores the first word, 0, and
        // mode 2 keeps 99.
        const int32_t expected = c.referMode == 0 ? 43 : c.referMode == 1 ? 0 : 99;
        EXPECT_EQ(node->target, expected);
        krTriggerTargets asked{5};
        ASSERT_EQ(krSendMessage<krGetTriggerTarget>(*node, asked), 1);
        // The query appends the target after the 5 already in the list; a target of 0, as in mode
        // 1, adds nothing.
        EXPECT_EQ(asked, expected ? (std::vector<int32_t>{5, expected}) : std::vector<int32_t>{5});

        // Disabled: no firing, no new target, but it still answers.
        node->enabled = 0;
        krVolumeData later{8, 44};
        krSendMessage<Message>(*node, later);
        EXPECT_EQ(next->heard.size(), 2u);
        EXPECT_EQ(node->target, expected);
        krTriggerTargets again;
        krSendMessage<krGetTriggerTarget>(*node, again);
        // The list starts empty here, so its size shows only whether a nonzero target is still
        // held.
        EXPECT_EQ(again.size(), expected ? 1u : 0u);
    }
}

// Besides the shared checks, an enter node answers 0 to the leave and near messages and keeps
// target 0. It is a krTrigger but not a leave event, and it still handles the base trigger
// messages.
TEST(krVolumeEventNodes, EachEventTakesItsOwnMessageAndSharesTheRest)
{
    CheckVolumeEvent<krEnterEvent, krVolumeEnter>();
    CheckVolumeEvent<krLeaveEvent, krVolumeLeave>();
    CheckVolumeEvent<krNearEvent, krVolumeNear>();

    MissionRig rig;
    krEnterEvent* enter = rig.Add<krEnterEvent>();
    krVolumeData event{1, 2};
    EXPECT_EQ(krSendMessage<krVolumeLeave>(*enter, event), 0);
    EXPECT_EQ(krSendMessage<krVolumeNear>(*enter, event), 0);
    EXPECT_EQ(enter->target, 0);
    EXPECT_TRUE(enter->IsKindOf(krTrigger::ClassId));
    EXPECT_FALSE(enter->IsKindOf(krLeaveEvent::ClassId));
    uint8_t byte = 0;
    EXPECT_EQ(krSendMessage<krTriggerDisable>(*enter, byte), 1) << "the base messages answer";
    EXPECT_EQ(enter->enabled, 0);
}

// With referMode at its default, each entry fires once and the target is overwritten, so the
// second entity, 12, is the one kept.
TEST(krVolumeEventNodes, TwoEntriesFireTwiceAndKeepTheLaterTarget)
{
    MissionRig rig;
    krEnterEvent* node = rig.Add<krEnterEvent>();
    TestRelay* next = rig.Add<TestRelay>();
    next->enabled = 0;
    node->links = {next->GetEntityId()};
    for (const int32_t entity : {11, 12})
    {
        krVolumeData event{0, entity};
        krSendMessage<krVolumeEnter>(*node, event);
    }
    EXPECT_EQ(next->heard.size(), 2u);
    EXPECT_EQ(node->target, 12);
}

TEST(krVolumeEventNodes, ThePlayerCarNodeOnlyRecordsInstigators)
{
    MissionRig rig;
    krPlayerCarTrigger* node = rig.Add<krPlayerCarTrigger>();
    TestRelay* next = rig.Add<TestRelay>();
    node->links = {next->GetEntityId()};
    TestRelay* source = rig.Add<TestRelay>();
    source->links = {node->GetEntityId()};
    // The source's links reach the node, which records instigator 5 each time, duplicates
    // included, and passes nothing on to its own link.
    source->FireFrom(5, false);
    source->FireFrom(5, false);
    EXPECT_EQ(node->instigators, (std::vector<int32_t>{5, 5}));
    EXPECT_TRUE(next->heard.empty()) << "it never fires";

    krTriggerTargets asked{3};
    // The node does not answer target queries: the result is 0 and the list keeps only its 3.
    EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*node, asked), 0);
    EXPECT_EQ(asked, std::vector<int32_t>{3});
    krVolumeData event{1, 2};
    krUpdateData step{};
    // The volume and update messages are all handled (result 1), even though no firing comes of
    // them.
    EXPECT_EQ(krSendMessage<krVolumeEnter>(*node, event), 1);
    EXPECT_EQ(krSendMessage<krVolumeNear>(*node, event), 1);
    EXPECT_EQ(krSendMessage<krVolumeLeave>(*node, event), 1);
    EXPECT_EQ(krSendMessage<krUpdate>(*node, step), 1);

    node->enabled = 0;
    source->FireFrom(6, false);
    EXPECT_EQ(node->instigators.size(), 2u) << "disabled, it records nothing";
}

TEST(krVolumeEventNodes, RecordsOfTheVolumeEventsAndThePlayerCarNode)
{
    MissionRig rig;
    krLeaveEvent* leave = rig.Add<krLeaveEvent>();
    leave->referMode = 1;
    leave->editorRect[0] = 3;
    // A leave event's record holds referMode, then the base block: the four box values and a link
    // count of 0.
    EXPECT_EQ(rig.Save({leave->GetEntityId()}), DumpBuilder()
                                                    .Header(86, 1)
                                                    .NewObject(0, krLeaveEvent::ClassId)
                                                    .Int32(1)
                                                    .Int32(3)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .Bytes());

    krPlayerCarTrigger* player = rig.Add<krPlayerCarTrigger>();
    player->number = 2.5f;
    player->editorRect[1] = 4;
    DumpBuilder written;
    // A player car record at version 86 holds the node's box, then the number, then the base
    // block, which repeats the box and ends with a link count of 0.
    written.Header(86, 1)
        .NewObject(0, krPlayerCarTrigger::ClassId)
        .Int32(0)
        .Int32(4)
        .Int32(0)
        .Int32(0)
        .Float(2.5f);
    written.Int32(0).Int32(4).Int32(0).Int32(0).Int32(0);
    EXPECT_EQ(rig.Save({player->GetEntityId()}), written.Bytes());
    EXPECT_EQ(rig.Save({player->GetEntityId()}, true),
              [&]
              {
                  // The same ten values in the same order, each four-byte value byte-reversed by
                  // the swapped builder.
                  DumpBuilder swapped(true);
                  swapped.Header(86, 1).NewObject(0, krPlayerCarTrigger::ClassId).Int32(0).Int32(4).Int32(0);
                  swapped.Int32(0).Float(2.5f).Int32(0).Int32(4).Int32(0).Int32(0).Int32(0);
                  return swapped.Bytes();
              }());

    // Version 49 holds no number: the base block follows the box directly.
    DumpBuilder older;
    // The first box, 9, 8, 7, 6, is read and then overwritten by the base block's 1, 2, 3, 4, so
    // editorRect ends as the later values.
    older.Header(49, 1).NewObject(0, krPlayerCarTrigger::ClassId).Int32(9).Int32(8).Int32(7).Int32(6);
    older.Int32(1).Int32(2).Int32(3).Int32(4).Int32(0);
    MissionRig reader;
    ASSERT_EQ(reader.Load(older.Bytes()).size(), 1u);
    // 0x10000 is the first id the rig's scene gives out, so the single loaded node has it.
    const auto* read = reader.Get<krPlayerCarTrigger>(0x10000);
    EXPECT_EQ(read->number, 0.0f);
    EXPECT_EQ(read->editorRect[0], 1) << "the base part's box is read last";
    EXPECT_EQ(read->editorRect[3], 4);

    // Every volume event kind reads back through the game's registry, the near
    // event included; a referMode of 2 is kept.
    for (const int32_t kind : {krEnterEvent::ClassId, krLeaveEvent::ClassId, krNearEvent::ClassId})
    {
        MissionRig loaded;
        // Each record is referMode 2 followed by a base block with no links.
        ASSERT_EQ(
            loaded.Load(DumpBuilder().Header(86, 1).NewObject(0, kind).Int32(2).BasePart(0).Bytes()).size(),
            1u);
        const auto* node = loaded.Get<krVolumeEventNode>(0x10000);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetClassId(), kind);
        EXPECT_EQ(node->referMode, 2);
    }
}

// The editor's mission must load with no console line, give ten entities with a single near node,
// and save back to identical bytes.
TEST(krVolumeEventNodes, AMissionTheEditorSavedWithANearNodeReadsWhole)
{
    MissionRig rig;
    ConsoleCapture console;
    const std::vector<uint8_t> bytes = mission::EventMission();
    ASSERT_EQ(rig.Load(bytes).size(), 1u);
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(rig.scene.GetEntityCount(), 10);
    std::vector<krMessageReceiver*> near;
    rig.scene.FindAllEntitiesOfClass(near, krNearEvent::ClassId);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(static_cast<krNearEvent*>(near[0])->referMode, 2);
    EXPECT_EQ(rig.Save({0x10000}), bytes) << "and writes the same bytes";
}

} // namespace
