// The volume node and the enter, leave and near event nodes: their lines and
// colours, where the volume keeps each link, their dialogs (OK only; the
// volume type and the position's fourth value carried through), the pose the
// game sends, and missions read back with their lines and lists.
#include "editor/krEditNodeFactory.h"
#include "editor/nodes/krEditCountCompareNodes.h"
#include "editor/nodes/krEditVolumeEventNodes.h"
#include "editor/nodes/krEditVolumeTrigger.h"
#include "editor/shell/krEditorPalette.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace krLinkKind
{

namespace
{

// A node made by its palette entry's factory, as the view places one.
template <class Node> std::unique_ptr<Node> MadeByPalette(int32_t tool)
{
    // The tool number selects the palette entry, and the factory is called with no context.
    krEditNode* node = FindPaletteEntry(tool)->factory->CreateForContext(nullptr);
    // dynamic_cast yields null if the factory made another kind, which is why the callers assert
    // the result is not null.
    return std::unique_ptr<Node>(dynamic_cast<Node*>(node));
}

TEST(krEditVolumeNodes, NewNodesShowTheirTitlesLinesAndColours)
{
    // Tool 13 is expected to be the volume's palette entry.
    const auto volume = MadeByPalette<krEditVolumeTrigger>(13);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->title.View(), u"Volume Trigger");
    EXPECT_EQ(NodeLines(*volume), (std::vector<std::u16string>{u"Radius: 10.00", u"Auto destroy : True"}));
    EXPECT_EQ(volume->GetSelectedFillColor(), 0x00009BFFu);
    EXPECT_EQ(volume->GetFillColor(), 0x009B9BFFu);
    // 53 pixels high for two lines, against 37 for the events' one line.
    EXPECT_EQ(volume->GetSize(), (ui::Size{150, 53}));
    EXPECT_EQ(volume->GetClassName().View(), u"krEditVolumeTrigger");
    // The volume node reports krVolumeTrigger's id itself, without an embedded trigger, and unlike
    // the flow nodes it is not a kind of krTrigger.
    EXPECT_EQ(volume->GetClassId(), krVolumeTrigger::ClassId);
    EXPECT_TRUE(volume->IsKindOf(krVolumeTrigger::ClassId));
    EXPECT_FALSE(volume->IsKindOf(krTrigger::ClassId));

    struct Event
    {
        int32_t tool;
        const char16_t* title;
        const char16_t* className;
        int32_t classId;
    };
    // Tools 26, 27 and 32 make the enter, leave and near events, which share one line, the same
    // colours and the same size.
    for (const Event e : {Event{26, u"Enter Event", u"krEditEnterEvent", krEnterEvent::ClassId},
                          Event{27, u"Leave Event", u"krEditLeaveEvent", krLeaveEvent::ClassId},
                          Event{32, u"Near Event", u"krEditNearEvent", krNearEvent::ClassId}})
    {
        const auto node = MadeByPalette<krEditTriggerNode>(e.tool);
        ASSERT_NE(node, nullptr) << e.tool;
        EXPECT_EQ(node->title.View(), e.title);
        EXPECT_EQ(node->GetTrigger()->GetClassName().View(), e.className);
        EXPECT_EQ(node->GetTrigger()->GetClassId(), e.classId);
        EXPECT_EQ(NodeLines(*node), std::vector<std::u16string>{u"Refer target = False"});
        EXPECT_EQ(node->GetSelectedFillColor(), 0x00FF9B00u);
        EXPECT_EQ(node->GetFillColor(), 0x00FF9B9Bu);
        EXPECT_EQ(node->GetSize(), (ui::Size{150, 37}));
        EXPECT_FALSE(node->unconditionalLinks);
        for (const int32_t kind : {Target, Subject, Alternate})
            EXPECT_FALSE(node->SupportsLinkKind(kind));
    }
    // The whole flag counts, not its low byte.
    krEditEnterEvent enter;
    // 0x100 has a zero low byte, yet the line still reads True.
    enter.referMode = 0x100;
    enter.UpdateTexts();
    EXPECT_EQ(NodeLines(enter)[0], u"Refer target = True");
}

// The volume's lists, each link placed by the kind of node it ends at.
TEST(krEditVolumeNodes, TheVolumeSortsItsLinksIntoItsFourLists)
{
    MissionRig editor;
    // The scene owns each node, and the returned pointers stay valid while the rig lives.
    auto* volume = krAddToScene(editor.scene, std::make_unique<krEditVolumeTrigger>());
    auto* enter = krAddToScene(editor.scene, std::make_unique<krEditEnterEvent>());
    auto* leave = krAddToScene(editor.scene, std::make_unique<krEditLeaveEvent>());
    auto* count = krAddToScene(editor.scene, std::make_unique<krEditCountTrigger>());

    // The same normal link added twice is kept twice, because the lists do not remove duplicates.
    volume->AddLink(*enter, Normal);
    volume->AddLink(*enter, Normal);
    // A normal link goes to the enter list or the leave list according to the kind of its target.
    volume->AddLink(*leave, Normal);
    volume->AddLink(*count, Normal); // refused by CanLinkTo; added anyway, kept nowhere
    // Subject and target links go to their own lists whatever their target's kind, and the
    // alternate link goes into none of the four lists checked.
    volume->AddLink(*count, Subject);
    volume->AddLink(*leave, Target);
    volume->AddLink(*count, Alternate);
    EXPECT_EQ(volume->enterLinks, (std::vector<int32_t>{enter->GetTriggerId(), enter->GetTriggerId()}));
    EXPECT_EQ(volume->leaveLinks, std::vector<int32_t>{leave->GetTriggerId()});
    EXPECT_EQ(volume->subjectLinks, std::vector<int32_t>{count->GetTriggerId()});
    EXPECT_EQ(volume->targetLinks, std::vector<int32_t>{leave->GetTriggerId()});
    // The normal ids are the enter list followed by the leave list, in that order.
    EXPECT_EQ(volume->GetLinkIds(Normal),
              (std::vector<int32_t>{enter->GetTriggerId(), enter->GetTriggerId(), leave->GetTriggerId()}))
        << "both event lists are normal links";

    // Removing takes out a single matching entry, so one of the two enter entries remains.
    volume->RemoveLink(*enter, Normal);
    EXPECT_EQ(volume->enterLinks, std::vector<int32_t>{enter->GetTriggerId()}) << "the first only";
    // Removing a link that was never stored, or one under the wrong kind, changes nothing: subject
    // still holds count, and leave keeps its one entry.
    volume->RemoveLink(*count, Normal);
    volume->RemoveLink(*leave, Subject);
    EXPECT_EQ(volume->subjectLinks.size(), 1u);
    EXPECT_EQ(volume->leaveLinks.size(), 1u);

    // A target link may end at any other node, a normal link only at an event, and the volume may
    // not link to itself.
    EXPECT_TRUE(volume->CanLinkTo(*count, Target));
    EXPECT_FALSE(volume->CanLinkTo(*count, Normal));
    EXPECT_FALSE(volume->CanLinkTo(*volume, Normal));
}

// The enter and leave lists draw as normal links (black), the target list green.
TEST(krEditVolumeNodes, TheEventListsDrawAsNormalLinks)
{
    MissionRig editor;
    auto* volume = krAddToScene(editor.scene, std::make_unique<krEditVolumeTrigger>());
    auto* enter = krAddToScene(editor.scene, std::make_unique<krEditEnterEvent>());
    auto* leave = krAddToScene(editor.scene, std::make_unique<krEditLeaveEvent>());
    volume->SetRect({100, 100, 250, 153});
    enter->SetRect({400, 100, 550, 137});
    leave->SetRect({400, 300, 550, 337});
    volume->AddLink(*enter, Normal);
    volume->AddLink(*leave, Normal);
    volume->AddLink(*leave, Target);
    ui::Canvas canvas;
    // Only the pen colour of each line drawn is collected.
    volume->DrawLinks(editor.scene, {}, canvas);
    std::vector<uint32_t> pens;
    for (const ui::DrawCall& call : canvas.GetCalls())
        if (call.kind == ui::DrawKind::Line) pens.push_back(call.penColor);
    const uint32_t black = 0x000000, green = krRGB(0, 192, 0);
    // Each of the three links draws three lines, and the two event lists are drawn before the
    // target list.
    EXPECT_EQ(pens, (std::vector<uint32_t>{black, black, black, black, black, black, green, green, green}));
}

TEST(krEditVolumeNodes, TheEventsTakeNormalLinksOnlyFromVolumes)
{
    krEditVolumeTrigger volume;
    krEditCountTrigger count;
    krEditNearEvent near;
    // A normal link is accepted only from a volume, while the other three kinds are accepted from
    // a count node as well.
    EXPECT_TRUE(near.CanLinkFrom(volume, Normal));
    EXPECT_FALSE(near.CanLinkFrom(count, Normal));
    for (const int32_t kind : {Target, Subject, Alternate})
        EXPECT_TRUE(near.CanLinkFrom(count, kind));
}

TEST(krEditVolumeNodes, TheCameraPoseMovesTheVolumeAndNothingElse)
{
    MissionRig editor;
    auto* volume = krAddToScene(editor.scene, std::make_unique<krEditVolumeTrigger>());
    // The radius is set and the lines updated first, so the check below shows that the pose leaves
    // both alone.
    volume->radius = 4.0f;
    volume->UpdateTexts();
    krTriggerSendOrientationData pose;
    pose.position = {1.0f, 2.0f, 3.0f, 1.0f};
    pose.orientation = {0.5f, 0.5f, 0.5f, 0.5f};
    // The message goes to the volume's runtime trigger, which copies all four position values into
    // offset.
    krSendMessage<krTriggerSendOrientation>(*volume->GetTrigger(), pose);
    EXPECT_EQ(volume->offset.x, 1.0f);
    EXPECT_EQ(volume->offset.y, 2.0f);
    EXPECT_EQ(volume->offset.z, 3.0f);
    EXPECT_EQ(volume->offset.w, 1.0f);
    EXPECT_EQ(volume->radius, 4.0f);
    EXPECT_EQ(NodeLines(*volume)[0], u"Radius: 4.00");
}

// Only the application and driver are shared, and each dialog's answer is queued in the test
// itself.
struct VolumeDialogRig
{
    ui::Application app;
    UiTestDriver driver{app};
};

TEST(krEditVolumeNodes, TheDialogsTakeWhatWasEnteredOnOkOnly)
{
    VolumeDialogRig rig;
    krEditVolumeTrigger volume;
    // A type and a fourth position value that the dialog does not show, set so the test can show
    // they come through OK unchanged.
    volume.volumeType = 7;
    volume.offset = {1.0f, 2.0f, 3.0f, 9.0f};
    std::string shownRadius;
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            // The default radius shows as "10", with no decimals, while the line shows "10.00".
            shownRadius = dialog.GetControl(1107)->GetText();
            rig.driver.SetControlText(dialog, 1107, "2.5");
            // Text typed in control 1104 becomes offset.x, as the check below shows.
            rig.driver.SetControlText(dialog, 1104, "-6");
            // This click turns auto destroy off from its default of on.
            rig.driver.ClickControl(dialog, 1033);
            rig.driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_TRUE(volume.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shownRadius, "10");
    EXPECT_EQ(volume.radius, 2.5f);
    EXPECT_EQ(volume.offset.x, -6.0f);
    EXPECT_EQ(volume.offset.w, 9.0f) << "the fourth value is carried";
    EXPECT_EQ(volume.volumeType, 7) << "the type is carried";
    EXPECT_EQ(volume.autoDestroy, 0);
    EXPECT_EQ(NodeLines(volume), (std::vector<std::u16string>{u"Radius: 2.50", u"Auto destroy : False"}));
    // Cancel after typing "8" keeps the radius at 2.5.
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            rig.driver.SetControlText(dialog, 1107, "8");
            rig.driver.ClickControl(dialog, ui::kIdCancel);
        });
    EXPECT_FALSE(volume.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(volume.radius, 2.5f);

    krEditLeaveEvent leave;
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            // A click on 1101 followed by Cancel leaves referMode at 0, while the same click with
            // OK below sets it to 1.
            rig.driver.ClickControl(dialog, 1101);
            rig.driver.ClickControl(dialog, ui::kIdCancel);
        });
    EXPECT_FALSE(leave.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(leave.referMode, 0);
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            // The leave node's dialog has the caption that names both events.
            EXPECT_EQ(dialog.GetTemplate().caption, "Enter/Leave Event");
            rig.driver.ClickControl(dialog, 1101);
            rig.driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_TRUE(leave.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(leave.referMode, 1);
    EXPECT_EQ(NodeLines(leave)[0], u"Refer target = True");
}

// Saved by the runtime kinds, read through the palette: the lines at once, the lists in place.
TEST(krEditVolumeNodes, AMissionOpensWithTheStoredValuesShown)
{
    MissionRig saved;
    // Add builds runtime kinds, not editor nodes, so these bytes are the game's own.
    auto* volume = saved.Add<krVolumeTrigger>();
    auto* enter = saved.Add<krEnterEvent>();
    auto* near = saved.Add<krNearEvent>();
    volume->radius = 3.25f;
    volume->autoDestroy = 0;
    volume->enterLinks = {enter->GetEntityId()};
    volume->targetLinks = {near->GetEntityId()};
    // A referMode of 2, which is neither 0 nor 1, reads back as True.
    enter->referMode = 2;
    enter->links = {near->GetEntityId()};
    // Only the volume is a root, and the enter and near events are reached through its lists.
    const std::vector<uint8_t> bytes = saved.Save({volume->GetEntityId()});

    MissionRig editor;
    const std::vector<int32_t> roots = ReadThroughPalette(editor.scene, bytes);
    auto* read = editor.Get<krEditVolumeTrigger>(roots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(NodeLines(*read), (std::vector<std::u16string>{u"Radius: 3.25", u"Auto destroy : False"}));
    ASSERT_EQ(read->enterLinks.size(), 1u);
    auto* readEnter = editor.Get<krEditEnterEvent>(read->enterLinks[0]);
    ASSERT_NE(readEnter, nullptr);
    EXPECT_EQ(NodeLines(*readEnter)[0], u"Refer target = True");
    ASSERT_EQ(read->targetLinks.size(), 1u);
    EXPECT_NE(editor.Get<krEditNearEvent>(read->targetLinks[0]), nullptr);
    // Saving the editor's nodes gives back the runtime's bytes unchanged.
    EXPECT_EQ(editor.Save(roots), bytes);
}

// A flag ticked in the dialog is saved as 1 before the node's base part.
TEST(krEditVolumeNodes, TheReferFlagIsSavedBeforeTheBasePart)
{
    MissionRig editor;
    auto* enter = krAddToScene(editor.scene, std::make_unique<krEditEnterEvent>());
    // Only the flag and the box are set before a single root is saved.
    enter->referMode = 1;
    enter->SetRect({1, 2, 3, 4});
    const std::vector<uint8_t> bytes = editor.Save({enter->GetTriggerId()});
    // The refer flag comes first, then the box's four values in order, then a final 0.
    const std::vector<uint8_t> expected = mission::DumpBuilder()
                                              .Header(86, 1)
                                              .NewObject(0, krEnterEvent::ClassId)
                                              .Int32(1)
                                              .Int32(1)
                                              .Int32(2)
                                              .Int32(3)
                                              .Int32(4)
                                              .Int32(0)
                                              .Bytes();
    EXPECT_EQ(bytes, expected);
}

} // namespace

namespace
{

// A volume's record up to its lists: type 0, position 0, the radius, auto destroy 1, its box.
mission::DumpBuilder& VolumeHead(mission::DumpBuilder& dump, float radius)
{
    // The type is an Int32, followed by four position floats, the radius as a float, and auto
    // destroy as a single byte.
    dump.Int32(0).Float(0).Float(0).Float(0).Float(0).Float(radius).Int8(1);
    // The box is 150 by 53, a volume's size, and the builder is returned so callers can go on
    // writing the lists.
    return dump.Int32(300).Int32(100).Int32(450).Int32(153);
}

mission::DumpBuilder& EnterEventRecord(mission::DumpBuilder& dump)
{
    // Writes a refer flag of 0 followed by a base part, and returns the builder.
    return dump.Int32(0).BasePart(0);
}

// One file to open, with what the editor must show if it opens it.
struct HostileVolume
{
    const char* what;
    std::vector<uint8_t> bytes;
    // Empty when the mission must not open.
    std::u16string radiusLine;
    // The length the enter list must have after the read, duplicates and dangling entries
    // included.
    size_t enterEntries;
};

// Volumes a file may hold: the editor opens them (or refuses the file) and
// shows, draws, unlinks and saves what it read without harm.
TEST(krEditVolumeNodes, HostileVolumesOpenOrAreRefusedWithoutHarm)
{
    using mission::DumpBuilder;
    // The NaN and infinite radii check that the line prints non-numbers instead of failing to
    // format them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::infinity(); // 1e40 as a float
    std::vector<HostileVolume> cases;
    {
        DumpBuilder dump;
        // Each case starts with a volume head and then writes the enter list's count; the rest of
        // the bytes are described by the case's text.
        VolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId), 10.0f).Int32(2);
        dump.NewObject(1, krCountTrigger::ClassId).Int32(0).Int32(0).Int32(2).BasePart(0).NullReference(2);
        dump.Int32(1).Reference(0).Int32(0).Int32(1).NullReference(3);
        cases.push_back({"enter list: a count node and a missing id; leave list: itself", dump.Bytes(),
                         u"Radius: 10.00", 2});
    }
    {
        DumpBuilder dump;
        VolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId), nan).Int32(3);
        EnterEventRecord(dump.NewObject(1, krEnterEvent::ClassId)).Reference(1).Reference(1);
        dump.Int32(0).Int32(0).Int32(0);
        // A NaN radius is kept and printed as "nan".
        cases.push_back({"the same enter event three times, radius NaN", dump.Bytes(), u"Radius: nan", 3});
    }
    {
        DumpBuilder dump;
        VolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId), huge).Int32(0).Int32(0);
        dump.Int32(0).Int32(0);
        // An infinite radius is printed as "inf".
        cases.push_back({"radius 1e40", dump.Bytes(), u"Radius: inf", 0});
    }
    {
        DumpBuilder dump;
        // The count claims far more entries than the bytes hold, so the file must be refused.
        VolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId), 1.0f).Int32(0x7FFFFFFF);
        cases.push_back({"an enter count that lies", dump.Bytes(), u"", 0});
    }
    {
        DumpBuilder dump;
        VolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId), 1.0f).Int32(1);
        // A negative reference index must also cause the file to be refused.
        dump.Int32(-5);
        cases.push_back({"an enter reference index below zero", dump.Bytes(), u"", 0});
    }
    for (const HostileVolume& c : cases)
    {
        SCOPED_TRACE(c.what);
        MissionRig editor;
        const std::vector<int32_t> roots = ReadThroughPalette(editor.scene, c.bytes);
        // Refusal is accepted either as no roots or as a root that is not a volume.
        if (c.radiusLine.empty())
        {
            EXPECT_TRUE(roots.empty() || editor.Get<krEditVolumeTrigger>(roots[0]) == nullptr);
            continue;
        }
        ASSERT_EQ(roots.size(), 1u);
        auto* volume = editor.Get<krEditVolumeTrigger>(roots[0]);
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(NodeLines(*volume)[0], c.radiusLine);
        ASSERT_EQ(volume->enterLinks.size(), c.enterEntries);
        ui::Canvas canvas;
        // Drawing has to cope with entries whose ids name no node or name a node of another kind.
        volume->DrawLinks(editor.scene, {}, canvas);
        const std::vector<uint8_t> again = editor.Save(roots);
        // Every entry, including those that name nothing, must be written back as it was read.
        EXPECT_EQ(again, c.bytes) << "saved as read";
        // Every normal link it shows can be taken away, one entry at a time.
        for (const int32_t id : volume->GetLinkIds(krLinkKind::Normal))
            if (krEditNode* target = krEditNode::NodeOf(editor.scene, id))
                volume->RemoveLink(*target, krLinkKind::Normal);
        // Anything still listed after the removals must name no node at all.
        for (const int32_t id : volume->GetLinkIds(krLinkKind::Normal))
            EXPECT_EQ(krEditNode::NodeOf(editor.scene, id), nullptr) << id;
    }
}

// A pose with a value that is no number leaves the volume where it was.
TEST(krEditVolumeNodes, APoseThatIsNoNumberIsIgnored)
{
    krEditVolumeTrigger volume;
    volume.offset = {1.0f, 2.0f, 3.0f, 1.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN in x, an infinity in z and a NaN in w must each be refused.
    for (const krVertex sent :
         {krVertex{nan, 0, 0, 0}, krVertex{0, 0, std::numeric_limits<float>::infinity(), 0},
          krVertex{0, 0, 0, nan}})
    {
        krTriggerSendOrientationData pose;
        pose.position = sent;
        // The whole pose is refused, not only its bad value: the second vertex would set x to 0,
        // yet x stays 1.
        volume.SetPositionFromMessage(pose);
        EXPECT_EQ(volume.offset.x, 1.0f);
        EXPECT_EQ(volume.offset.z, 3.0f);
        EXPECT_EQ(volume.offset.w, 1.0f);
    }
}

} // namespace

} // namespace krLinkKind
