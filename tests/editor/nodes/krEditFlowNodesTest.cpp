// The five flow kinds without parameters: what a new node shows, its identity
// as its runtime kind, its links and settings, its copy, and missions written
// by the game and reopened in the editor and the reverse.
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "editor/shell/krEditorReadFactories.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "platform/ui/Application.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

struct FlowKind
{
    int32_t runtimeId;
    const char16_t* editorName;
    const char16_t* title;
    krColorRef selectedFill, fill;
    bool unconditional;
    std::function<std::unique_ptr<krEditTriggerNode>()> make;
    // Writes the entity id the scene gives the new runtime trigger into the reference and returns
    // the trigger, so the test can chain links by id.
    std::function<krTrigger*(krScene&, int32_t&)> addRuntime;
};

// Builds one row, where the blue flag picks both the colour pair and unconditional, so the three
// blue kinds are exactly those with unconditional links; blue gives a selected fill of krRGB(0,
// 155, 255) and a fill of krRGB(155, 155, 255), and the others krRGB(255, 155, 0) and krRGB(255,
// 155, 155).
template <class Node, class Kind> FlowKind Flow(const char16_t* name, const char16_t* title, bool blue)
{
    return {Kind::ClassId,
            name,
            title,
            blue ? krRGB(0, 155, 255) : krRGB(255, 155, 0),
            blue ? krRGB(155, 155, 255) : krRGB(255, 155, 155),
            blue,
            [] { return std::make_unique<Node>(); },
            [](krScene& scene, int32_t& id) { return mission::AddNode<Kind>(scene, id); }};
}

const FlowKind& FlowKindAt(size_t i)
{
    // A function-local static, so the rows and their std::function members are built once, on the
    // first call, and shared by both tests.
    static const FlowKind kinds[] = {
        Flow<krEditDummyTrigger, krDummyTrigger>(u"krEditDummyTrigger", u"Dummy Trigger", false),
        Flow<krEditDelayTrigger, krDelayTrigger>(u"krEditDelayTrigger", u"Delay Trigger", false),
        Flow<krEditEnableTrigger, krEnableTrigger>(u"krEditEnableTrigger", u"Enable Trigger", true),
        Flow<krEditDisableTrigger, krDisableTrigger>(u"krEditDisableTrigger", u"Disable Trigger", true),
        Flow<krEditResetTrigger, krResetTrigger>(u"krEditResetTrigger", u"Reset Trigger", true),
    };
    // No bounds check is made, so callers must keep i below kFlowKinds.
    return kinds[i];
}
// Must equal the number of rows in FlowKindAt's array, because every loop in this file runs up to
// it.
constexpr size_t kFlowKinds = 5;

TEST(krEditFlowNodes, ANewNodeShowsItsTitleOverOneEmptyLineInItsKindsColours)
{
    // The application and driver live across the whole loop, so the driver records the message box
    // that each ShowSettings call raises and the count can be checked after the loop.
    ui::Application app;
    UiTestDriver driver(app);
    for (size_t i = 0; i < kFlowKinds; ++i)
    {
        const FlowKind& kind = FlowKindAt(i);
        SCOPED_TRACE(krString(kind.title).ToUtf8());
        const std::unique_ptr<krEditTriggerNode> node = kind.make();
        // The node embeds its runtime trigger, and the checks below show that this trigger reports
        // the editor class name but the runtime class id.
        krMessageReceiver& runtime = *node->GetTrigger();
        EXPECT_EQ(node->title.View(), kind.title);
        EXPECT_EQ(runtime.GetClassName().View(), kind.editorName);
        EXPECT_EQ(runtime.GetClassId(), kind.runtimeId);
        EXPECT_TRUE(runtime.IsKindOf(kind.runtimeId));
        EXPECT_TRUE(runtime.IsKindOf(krTrigger::ClassId));
        // An id computed from the editor name must not match, which shows that IsKindOf goes by
        // the runtime id chain and not by the class name.
        EXPECT_FALSE(runtime.IsKindOf(ComputeClassId(krString(kind.editorName).ToUtf8())));
        ASSERT_EQ(node->textLines.GetCount(), 1);
        EXPECT_TRUE(node->textLines.lines[0].IsEmpty());
        // A flow node is 150 by 37 with its one empty line, the same box the mission test below
        // gives each trigger.
        EXPECT_EQ(node->GetSize(), (ui::Size{150, 37}));
        EXPECT_EQ(node->GetFillColor(), kind.fill);
        EXPECT_EQ(node->GetSelectedFillColor(), kind.selectedFill);
        EXPECT_EQ(node->unconditionalLinks, kind.unconditional);
        // Only Normal may be accepted, and every other link kind up to krLinkKind::Count must be
        // refused, with the link number streamed out on failure.
        for (int32_t link = 0; link < krLinkKind::Count; ++link)
            EXPECT_EQ(node->SupportsLinkKind(link), link == krLinkKind::Normal) << link;
        krEditNode* found = nullptr;
        // The trigger answers by writing its owning node into found, and the send returns 1
        // because one handler answered.
        EXPECT_EQ(krSendMessage<krGetNodeMessage>(runtime, found), 1);
        EXPECT_EQ(found, node.get());
        // These kinds have no settings, so ShowSettings returns false and raises one message box,
        // which the driver records.
        EXPECT_FALSE(node->ShowSettings(ui::kNoWindow));
    }
    // One box is expected per kind, five in all, so a kind that raised none or two would show
    // here.
    EXPECT_EQ(driver.GetMessageBoxes().size(), kFlowKinds);

    // Messages the node's own table lacks reach the kind's table, then krTrigger's.
    krEditDelayTrigger delay;
    // The delay node takes the delay message from its runtime kind's table, while the dummy node,
    // whose kind lacks that entry, refuses it.
    EXPECT_TRUE(delay.HandlesMessage(krTriggerDelay::ClassId)) << "the kind's";
    EXPECT_FALSE(krEditDummyTrigger().HandlesMessage(krTriggerDelay::ClassId));
    uint8_t unused = 0;
    // The disable message is found only in krTrigger's table, and handling it clears enabled to 0.
    EXPECT_EQ(krSendMessage<krTriggerDisable>(delay, unused), 1) << "krTrigger's";
    EXPECT_EQ(delay.enabled, 0);

    // A runtime trigger that no node embeds does not answer.
    krDummyTrigger plain;
    // A non-null sentinel that no real node has: if the plain trigger answered, it would be
    // overwritten, so it must stay 1 and the send must return 0.
    krEditNode* untouched = reinterpret_cast<krEditNode*>(uintptr_t(1));
    EXPECT_EQ(krSendMessage<krGetNodeMessage>(plain, untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<krEditNode*>(uintptr_t(1)));
}

// Reads a mission through the palette's factories into the document's list.
std::vector<int32_t> OpenInEditor(krScene& scene, CRelationalEditorDoc& document,
                                  const std::vector<uint8_t>& bytes)
{
    // The trigger classes are registered before the reader is built and any factory is added to
    // it.
    RegisterTriggerClasses();
    krSerializeLoad reader;
    reader.scene = &scene;
    // It must outlive ReadDump, because it ties the reader to the document, and that is how the
    // records read end up as nodes in document.nodes.
    const krEditorReadFactories editorKinds(reader, document);
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream in(bytes, krString(u"Missions\\Flow.krScript"));
    std::vector<int32_t> roots;
    // Fills roots with the ids of the dump's root objects.
    reader.ReadDump(in, roots, 1);
    // EXPECT rather than ASSERT, because this helper returns a value, and on a failed read the
    // roots collected so far are still returned.
    EXPECT_FALSE(reader.Failed());
    return roots;
}

TEST(krEditFlowNodes, AMissionOfTheGameOpensInTheEditorAndTheEditorsSavesAsTheGames)
{
    // The game's writer: a chain of the five kinds, each in a box of its own.
    const std::unique_ptr<krNetScene> game = mission::MakeMissionScene();
    // ids[i] receives the entity id of the i-th kind's trigger, and the links below refer to these
    // ids.
    std::vector<int32_t> ids(kFlowKinds);
    std::vector<krTrigger*> triggers;
    for (size_t i = 0; i < kFlowKinds; ++i)
        triggers.push_back(FlowKindAt(i).addRuntime(*game, ids[i]));
    for (size_t i = 0; i < kFlowKinds; ++i)
    {
        // Boxes are 150 by 37 and 200 apart, so i = 2 gives {400, 10, 550, 47}, the rect the
        // editor must later report.
        const int32_t left = int32_t(i) * 200;
        const int32_t box[4] = {left, 10, left + 150, 47};
        std::copy(std::begin(box), std::end(box), triggers[i]->editorRect);
        // Each trigger links only to the next one, and the last has no links, so the chain has an
        // end.
        if (i + 1 < kFlowKinds) triggers[i]->links = {ids[i + 1]};
    }
    // Only the first trigger is passed as a root, and the other four are reached through the
    // links.
    const std::vector<uint8_t> written = mission::SaveMission(*game, {ids[0]});

    const std::unique_ptr<krNetScene> editor = mission::MakeMissionScene();
    CRelationalEditorDoc document;
    const std::vector<int32_t> roots = OpenInEditor(*editor, document, written);
    // All five nodes reach the document even though only one of them is a root.
    ASSERT_EQ(document.nodes.size(), kFlowKinds);
    ASSERT_EQ(roots.size(), 1u);
    // Walks the chain from the root, following each node's single normal link.
    krEditNode* node = krEditNode::NodeOf(*editor, roots[0]);
    for (size_t i = 0; i < kFlowKinds; ++i)
    {
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->GetTrigger()->GetClassId(), FlowKindAt(i).runtimeId);
        EXPECT_EQ(node->title.View(), FlowKindAt(i).title);
        EXPECT_EQ(node->GetRect(), (ui::Rect{int32_t(i) * 200, 10, int32_t(i) * 200 + 150, 47}));
        EXPECT_EQ(node->GetFillColor(), FlowKindAt(i).fill);
        const std::vector<int32_t> next = node->GetLinkIds(krLinkKind::Normal);
        EXPECT_EQ(next.size(), i + 1 < kFlowKinds ? 1u : 0u);
        // After the last node, next is empty and node becomes null, which ends the walk.
        node = next.empty() ? nullptr : krEditNode::NodeOf(*editor, next[0]);
    }
    // Saved from the editor: the game's bytes again.
    EXPECT_EQ(mission::SaveMission(*editor, roots), written);

    // A copy: the links and box of its source, the default look, a title from its factory.
    krEditNode* first = krEditNode::NodeOf(*editor, roots[0]);
    // Clone hands back a pointer to a new node, and the unique_ptr takes ownership of it so it is
    // freed at the end of the test.
    const std::unique_ptr<krEditNode> copy(first->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->title.View(), u"Dummy Trigger");
    // The copy has the default fill krRGB(200, 200, 0), not the dummy kind's colour, while keeping
    // its source's box and links.
    EXPECT_EQ(copy->GetFillColor(), krRGB(200, 200, 0));
    EXPECT_EQ(copy->GetRect(), first->GetRect());
    EXPECT_EQ(copy->GetLinkIds(krLinkKind::Normal), first->GetLinkIds(krLinkKind::Normal));
    // The copy carries trigger id 0, not the id of its source.
    EXPECT_EQ(copy->GetTriggerId(), 0);
    // A reference dynamic_cast throws std::bad_cast if the copy is not a trigger node, so this
    // line also checks the copy's type.
    EXPECT_EQ(dynamic_cast<krEditTriggerNode&>(*copy).textLines.GetCount(), 1);
}

} // namespace
