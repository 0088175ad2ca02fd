// The frame every world node is built on: one object that is the editor's box
// and the runtime trigger, its message tables in order, its link storages, its
// lines and colours, its settings flow, and its copies.
#include "editor/world/krEditWorldNode.h"
#include "editor/krEditNodeFactory.h"
#include "editor/world/krChoiceList.h"
#include "engine/net/krNetScene.h"
#include "platform/ui/Application.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

// A runtime kind with a list and a slot, and handlers of two messages.
class WorldTestKind : public krTrigger
{
    // Registers WorldTestKind as a runtime class derived from krTrigger. Its handlers count calls
    // so that the test can see which table answered a message.
    KR_CLASS(WorldTestKind, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<WorldTestKind>& messages)
    {
        messages.Handle<krTriggerSendOrientation, &WorldTestKind::OnKindPose>();
        messages.Handle<krTriggerOrientation, &WorldTestKind::OnKindOrientation>();
    }
    void OnKindPose() { ++kindPoses; }
    void OnKindOrientation() { ++kindOrientations; }

    // targets and subject hold entity ids and are registered below as a list storage and a slot.
    // choice indexes into the shared list, starting at 2.
    std::vector<int32_t> targets;
    int32_t subject = 0;
    int32_t choice = 2;
    int32_t kindPoses = 0;
    int32_t kindOrientations = 0;
};

// Registers WorldTestKind through krEditWorldNode, so one object is both the editor box and the
// runtime trigger. The tests show it reporting its runtime kind's class id while keeping its own
// class name.
class WorldTestNode : public krEditWorldNode<WorldTestKind>
{
    KR_EDIT_TRIGGER(WorldTestNode, WorldTestKind)
public:
    // The node handles the orientation request itself before the shared node messages are
    // declared. The tests show this handler taking the message ahead of the kind's own.
    static void DeclareMessages(krMessageDeclarer<WorldTestNode>& messages)
    {
        messages.Handle<krTriggerSendOrientation, &WorldTestNode::OnPose>();
        DeclareNodeMessages(messages);
    }
    // Function-local static: all WorldTestNode instances share one list, and it is filled only
    // once.
    static krChoiceList& Choices()
    {
        static krChoiceList choices;
        return choices;
    }

    // The base argument sets two text lines. Registering the storages before Refresh means the
    // first lines already reflect targets and choice.
    WorldTestNode() : krEditWorldNode(2)
    {
        Choices().FillOnce({u"Zero", u"One", u"Two"});
        AddLinkStorage(&WorldTestKind::targets, krLinkKind::Target);
        SetLinkSlot(&WorldTestKind::subject, krLinkKind::Subject);
        Refresh();
    }
    WorldTestNode(const WorldTestNode& source) = default;

    void OnPose() { ++ownPoses; }
    int32_t ownPoses = 0;

private:
    void RefreshTexts() override
    {
        // An out-of-range choice gives an empty line, because At returns an empty string outside
        // the list's bounds.
        textLines.SetLine(0, Choices().At(choice));
        textLines.SetLine(1, krString::Format(u"Targets = %d", int32_t(targets.size())));
    }
};

const std::u16string_view LineOf(const krEditTriggerNode& node, int32_t index)
{
    return node.textLines.lines[size_t(index)].View();
}

// Nodes in a scene, as a document holds them.
struct WorldGraph
{
    krNetScene scene;
    // The scene takes ownership through the runtime base pointer. The returned raw pointer stays
    // valid while the scene holds the entity.
    WorldTestNode* Add()
    {
        auto made = std::make_unique<WorldTestNode>();
        WorldTestNode* node = made.get();
        scene.AddEntity(std::unique_ptr<krMessageReceiver>(static_cast<WorldTestKind*>(made.release())));
        return node;
    }
};

TEST(krEditWorldNode, AnswersAsItsRuntimeKindUnderItsEditorName)
{
    const WorldTestNode node;
    EXPECT_EQ(node.GetClassName().View(), u"WorldTestNode");
    // The class id is the runtime kind's, while GetClassName gives the editor name. None of the
    // editor class names counts as a kind.
    EXPECT_EQ(node.GetClassId(), ComputeClassId("WorldTestKind"));
    EXPECT_TRUE(node.IsKindOf(ComputeClassId("WorldTestKind")));
    EXPECT_TRUE(node.IsKindOf(krTrigger::ClassId));
    for (const char* other :
         {"WorldTestNode", "krEditWorldNode", "krEditTriggerNode", "krEditNode", "krSpawnTraffic"})
        EXPECT_FALSE(node.IsKindOf(ComputeClassId(other))) << other;
    // A node in no scene, in the world colours, 150 wide and one line height per line.
    EXPECT_EQ(node.GetEntityId(), 0);
    EXPECT_EQ(node.GetOwnerScene(), nullptr);
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);
    EXPECT_EQ(node.GetSelectedFillColor(), 0x00FF9B00u);
    EXPECT_EQ(node.GetSize().cx, 150);
    // 53 is the height for two lines, and the extra line on three below brings it to 69.
    EXPECT_EQ(node.GetSize().cy, 53);
    EXPECT_EQ(LineOf(node, 0), u"Two");
    EXPECT_EQ(LineOf(node, 1), u"Targets = 0");
    WorldTestNode three;
    three.textLines.SetCount(3);
    EXPECT_EQ(three.GetSize().cy, 69);
}

TEST(krEditWorldNode, TheOwnTableComesFirstThenTheKindsThenTheTriggers)
{
    WorldGraph graph;
    WorldTestNode* node = graph.Add();
    // Messages go to the runtime receiver of the node, as the scene would send them.
    krMessageReceiver& receiver = *TriggerOf(node);
    krTriggerSendOrientationData pose{};
    krTriggerOrientationData where{};
    uint8_t byte = 0;
    // Held by the node and the kind: the node's handler alone.
    EXPECT_EQ(krSendMessage<krTriggerSendOrientation>(receiver, pose), 1);
    EXPECT_EQ(node->ownPoses, 1);
    EXPECT_EQ(node->kindPoses, 0);
    // The kind's, and the base trigger's.
    EXPECT_EQ(krSendMessage<krTriggerOrientation>(receiver, where), 1);
    EXPECT_EQ(node->kindOrientations, 1);
    node->enabled = 0;
    // Enable is handled by the base trigger table and sets enabled back to 1.
    EXPECT_EQ(krSendMessage<krTriggerEnable>(receiver, byte), 1);
    EXPECT_EQ(node->enabled, 1);
    // Held by none.
    krTriggerRenderData render{};
    // An unhandled message returns 0 and changes nothing.
    EXPECT_EQ(krSendMessage<krTriggerRender>(receiver, render), 0);
    EXPECT_EQ(receiver.HandlesMessage(krTriggerRender::ClassId), 0);
    EXPECT_EQ(receiver.HandlesMessage(krTriggerOrientation::ClassId), 1);
    // The shell finds the node from the entity.
    EXPECT_EQ(krEditNode::NodeOf(graph.scene, node->GetTriggerId()), node);
    EXPECT_EQ(TriggerOf(nullptr), nullptr);
}

TEST(krEditWorldNode, LinksGoToTheKindsListsAndSlotsAndOtherKindsAreIgnored)
{
    WorldGraph graph;
    WorldTestNode* node = graph.Add();
    WorldTestNode* a = graph.Add();
    WorldTestNode* b = graph.Add();
    const int32_t idA = a->GetTriggerId();
    const int32_t idB = b->GetTriggerId();

    // Lists take duplicates and give up the first occurrence.
    node->AddLink(*a, krLinkKind::Target);
    node->AddLink(*b, krLinkKind::Target);
    node->AddLink(*a, krLinkKind::Target);
    EXPECT_EQ(node->targets, (std::vector<int32_t>{idA, idB, idA}));
    node->RemoveLink(*a, krLinkKind::Target);
    EXPECT_EQ(node->targets, (std::vector<int32_t>{idB, idA}));
    node->RemoveLink(*node, krLinkKind::Target);
    EXPECT_EQ(node->targets, (std::vector<int32_t>{idB, idA})) << "a node not linked changes nothing";
    node->AddLink(*b, krLinkKind::Normal);
    EXPECT_EQ(node->links, (std::vector<int32_t>{idB}));

    // A slot holds one link: the kind is refused while it is set; any removal clears it.
    EXPECT_TRUE(node->SupportsLinkKind(krLinkKind::Subject));
    node->AddLink(*a, krLinkKind::Subject);
    EXPECT_EQ(node->subject, idA);
    EXPECT_FALSE(node->SupportsLinkKind(krLinkKind::Subject));
    EXPECT_TRUE(node->SupportsLinkKind(krLinkKind::Target)) << "a list is never full";
    // b was never the subject, yet removing it still clears the slot to 0. A slot is cleared by
    // any removal of its kind.
    node->RemoveLink(*b, krLinkKind::Subject);
    EXPECT_EQ(node->subject, 0);
    EXPECT_TRUE(node->SupportsLinkKind(krLinkKind::Subject));

    // A kind nothing stores.
    EXPECT_FALSE(node->SupportsLinkKind(krLinkKind::Alternate));
    // Alternate has no storage, so adding or removing that kind leaves every stored field as it
    // was.
    node->AddLink(*a, krLinkKind::Alternate);
    node->RemoveLink(*b, krLinkKind::Alternate);
    EXPECT_EQ(node->targets, (std::vector<int32_t>{idB, idA}));
    EXPECT_EQ(node->links, (std::vector<int32_t>{idB}));
    EXPECT_EQ(node->subject, 0);
}

TEST(krEditWorldNode, AnIndexOutsideItsListShowsAnEmptyLineAndIsKept)
{
    WorldTestNode node;
    WorldTestNode second;
    EXPECT_EQ(WorldTestNode::Choices().Size(), 3) << "filled by the first node only";
    // Out-of-range values, including both int32 extremes, blank the line without being clamped or
    // reset.
    for (const int32_t index : {-1, 3, 0x7FFFFFFF, int32_t(0x80000000)})
    {
        node.choice = index;
        krSerializeLoad reader;
        // Reading from an empty loader still refreshes the lines from the current fields.
        node.Read(reader);
        EXPECT_TRUE(node.textLines.lines[0].IsEmpty()) << index;
        EXPECT_EQ(node.choice, index);
    }
    node.choice = 1;
    krSerializeLoad reader;
    node.Read(reader);
    EXPECT_EQ(LineOf(node, 0), u"One");
}

TEST(krEditWorldNode, ADialoglessKindSaysSoAndTheSelectionOpensEachNodeOnce)
{
    ui::Application app;
    UiTestDriver driver(app);
    WorldTestNode a;
    WorldTestNode b;
    // Only the first &a is removed from the pending list. The later duplicate stays for the caller
    // to handle.
    std::vector<krEditNode*> pending{&a, &b, &a};
    // Returns false because WorldTestNode defines no dialog. It still shows the information box.
    EXPECT_FALSE(a.OpenSettings(ui::kNoWindow, pending));
    EXPECT_EQ(pending, (std::vector<krEditNode*>{&b, &a})) << "the first occurrence leaves the list";
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");
    EXPECT_EQ(driver.GetMessageBoxes()[0].caption, "Settings");
    EXPECT_EQ(driver.GetMessageBoxes()[0].flags, ui::kMbOk | ui::kMbIconInformation);
}

TEST(krEditWorldNode, ACopyHasTheLinksLinesAndPlaceButTheDefaultLookUntilItIsRead)
{
    WorldGraph graph;
    WorldTestNode* node = graph.Add();
    WorldTestNode* other = graph.Add();
    node->SetRect({10, 20, 160, 73});
    node->AddLink(*other, krLinkKind::Target);
    node->AddLink(*other, krLinkKind::Subject);
    node->AddLink(*other, krLinkKind::Normal);
    // This flag is not carried to the copy.
    node->unconditionalLinks = true;
    krSerializeLoad reader;
    node->Read(reader);

    const krEditNodeFactoryOf<WorldTestNode> factory;
    std::unique_ptr<krEditNode> made(factory.Clone(*node));
    auto* copy = dynamic_cast<WorldTestNode*>(made.get());
    ASSERT_NE(copy, nullptr);
    // The copy is not yet in any scene, so its entity id is 0.
    EXPECT_EQ(copy->GetEntityId(), 0);
    EXPECT_EQ(copy->GetRect(), node->GetRect());
    EXPECT_EQ(LineOf(*copy, 1), u"Targets = 1");
    EXPECT_FALSE(copy->unconditionalLinks);
    // Until Read runs, the copy shows the generic node colours instead of the world colours.
    EXPECT_EQ(copy->GetFillColor(), krRGB(200, 200, 0));
    EXPECT_EQ(copy->GetSelectedFillColor(), krRGB(255, 255, 0));
    // The registrations reach the copy's own fields.
    EXPECT_FALSE(copy->SupportsLinkKind(krLinkKind::Subject));
    // Each storage was registered by member pointer, so removals on the copy clear the copy's
    // fields. The source keeps its subject and its single target.
    copy->RemoveLink(*other, krLinkKind::Subject);
    copy->RemoveLink(*other, krLinkKind::Target);
    EXPECT_EQ(copy->subject, 0);
    EXPECT_TRUE(copy->targets.empty());
    EXPECT_EQ(node->subject, other->GetTriggerId());
    EXPECT_EQ(node->targets.size(), 1u);
    EXPECT_EQ(copy->GetLinkIds(krLinkKind::Normal), node->GetLinkIds(krLinkKind::Normal));
    copy->Read(reader);
    EXPECT_EQ(copy->GetFillColor(), 0x00FF9B9Bu);
}

TEST(krChoiceList, FillsOnceAndLooksUpWithinItsBounds)
{
    // The second FillOnce is ignored, so the list keeps A and B.
    krChoiceList list;
    list.FillOnce({u"A", u"B"});
    list.FillOnce({u"C"});
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list.At(1).View(), u"B");
    for (const int32_t index : {-1, 2, 0x7FFFFFFF})
        EXPECT_TRUE(list.At(index).IsEmpty()) << index;
}

} // namespace
