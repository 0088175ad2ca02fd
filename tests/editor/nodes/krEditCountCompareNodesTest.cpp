// The count and compare nodes: their lines, the operation texts they show and
// parse back through their dialogs, a stored code no text covers, the compare
// node's four link kinds, and their values through a saved mission.
#include "editor/nodes/krEditCountCompareNodes.h"
#include "editor/krEditNodeFactory.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/krEditorPalette.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs the node's dialog: `typed` goes into the controls, then the button.
struct ModeRig
{
    ui::Application app;
    UiTestDriver driver{app};
    // The texts of the operation box (1081) and the two count boxes (1012, 1013) as the dialog
    // showed them before typing; a control the dialog lacks is skipped.
    std::map<int32_t, std::string> shown;

    bool Run(krEditNode& node, const std::map<int32_t, std::string>& typed, int32_t button = ui::kIdOk)
    {
        // The lambda copies typed and button because it runs later, inside ShowSettings, whose
        // result Run returns.
        driver.AnswerModal(
            [&, typed, button](ui::Dialog& dialog)
            {
                for (const int32_t id : {1012, 1013, 1081})
                    if (ui::Window* control = dialog.GetControl(id)) shown[id] = control->GetText();
                for (const auto& [id, text] : typed)
                    driver.SetControlText(dialog, id, text);
                driver.ClickControl(dialog, button);
            });
        return node.ShowSettings(ui::kNoWindow);
    }
};

TEST(krEditCountCompareNodes, NewNodesShowTheirOperationAndCounts)
{
    const krEditCountTrigger count;
    // A new count node shows the < operation and zero counts, with a fixed size and its own fill
    // colours.
    EXPECT_EQ(NodeLines(count),
              (std::vector<std::u16string>{u"Operation: <", u"Initial Count: 0", u"Max Count: 0"}));
    EXPECT_EQ(count.GetSize(), (ui::Size{150, 69}));
    EXPECT_EQ(count.GetFillColor(), 0x9B9BFFu);
    EXPECT_EQ(count.GetSelectedFillColor(), 0x009BFFu);
    const krEditCompareTrigger compare;
    // A compare node keeps the two count lines empty.
    EXPECT_EQ(NodeLines(compare), (std::vector<std::u16string>{u"Operation: ==", u"", u""}));
    EXPECT_EQ(compare.title.View(), u"Compare Trigger");
}

TEST(krEditCountCompareNodes, TheModeTextBecomesTheOperationAndOnlyTheSevenTextsCount)
{
    struct Case
    {
        const char* typed;
        int32_t operation;
        const char16_t* line;
    };
    // Only an exact text is recognised: "<=" gives 4, "%" 6, "!=" 1, while a leading space, a
    // reversed "=<" and an empty text all fall back to 0, shown as ==.
    for (const Case c :
         {Case{"<=", 4, u"Operation: <="}, Case{"%", 6, u"Operation: %"}, Case{"!=", 1, u"Operation: !="},
          Case{" <", 0, u"Operation: =="}, Case{"=<", 0, u"Operation: =="}, Case{"", 0, u"Operation: =="}})
    {
        ModeRig rig;
        krEditCountTrigger count;
        ASSERT_TRUE(rig.Run(count, {{1081, c.typed}, {1012, "-5"}, {1013, "-7"}})) << c.typed;
        EXPECT_EQ(count.operation, c.operation) << c.typed;
        EXPECT_EQ(NodeLines(count)[0], c.line) << c.typed;
        // Negative counts are taken as typed.
        EXPECT_EQ(count.startCount, -5);
        EXPECT_EQ(count.target, -7);
    }
    // The compare node takes "!=" as 1 but stores 0 for "<", just as for "==".
    for (const auto& [typed, operation] : std::map<std::string, int32_t>{{"!=", 1}, {"<", 0}, {"==", 0}})
    {
        ModeRig rig;
        krEditCompareTrigger compare;
        ASSERT_TRUE(rig.Run(compare, {{1081, typed}}));
        EXPECT_EQ(compare.operation, operation) << typed;
    }
}

TEST(krEditCountCompareNodes, AStoredCodeNoTextCoversShowsEqualsAndIsKeptUntilOk)
{
    ModeRig rig;
    krEditCountTrigger count;
    // 9 matches no text, so both the line and the dialog show == for it.
    count.operation = 9;
    count.startCount = 2;
    count.target = 8;
    count.UpdateTexts();
    EXPECT_EQ(NodeLines(count)[0], u"Operation: ==");
    // Cancel leaves the stored 9 in place; only OK writes back the 0 that == stands for, and the
    // counts are kept.
    EXPECT_FALSE(rig.Run(count, {}, ui::kIdCancel));
    EXPECT_EQ(rig.shown[1081], "==");
    EXPECT_EQ(rig.shown[1012], "2");
    EXPECT_EQ(count.operation, 9);
    EXPECT_TRUE(rig.Run(count, {}));
    EXPECT_EQ(count.operation, 0);
    EXPECT_EQ(count.startCount, 2);
    EXPECT_EQ(count.target, 8);
}

TEST(krEditCountCompareNodes, TheCompareNodeLinksByEveryKindOnceIntoItsLists)
{
    MissionRig rig;
    auto compareOwned = std::make_unique<krEditCompareTrigger>();
    krEditCompareTrigger& compare = *compareOwned;
    rig.scene.AddEntity(std::move(compareOwned));
    // The relay is the link target; its id from AddEntity is what the link lists store.
    auto relayOwned = std::make_unique<krEditDummyTrigger>();
    krEditDummyTrigger& relay = *relayOwned;
    const int32_t relayId = rig.scene.AddEntity(std::move(relayOwned));
    // Each of the four kinds is accepted once; a second link of the same kind to the same node is
    // refused.
    for (const int32_t kind :
         {krLinkKind::Normal, krLinkKind::Subject, krLinkKind::Target, krLinkKind::Alternate})
    {
        ASSERT_TRUE(compare.SupportsLinkKind(kind));
        ASSERT_TRUE(compare.CanAddLink(relay, kind));
        compare.AddLink(relay, kind);
        EXPECT_FALSE(compare.CanAddLink(relay, kind)) << "a second link of kind " << kind;
    }
    const std::vector<int32_t> one{relayId};
    EXPECT_EQ(compare.links, one);
    EXPECT_EQ(compare.subjectLinks, one);
    EXPECT_EQ(compare.targetLinks, one);
    EXPECT_EQ(compare.alternateLinks, one);
    // A duplicate put in by hand shows that RemoveLink takes out one occurrence, and removing a
    // link that is already gone changes nothing.
    compare.alternateLinks.push_back(relayId);
    compare.RemoveLink(relay, krLinkKind::Alternate);
    EXPECT_EQ(compare.alternateLinks, one) << "one occurrence goes";
    compare.RemoveLink(relay, krLinkKind::Subject);
    EXPECT_TRUE(compare.subjectLinks.empty());
    compare.RemoveLink(relay, krLinkKind::Subject);
    EXPECT_TRUE(compare.subjectLinks.empty());
    // The count node links normally only.
    const krEditCountTrigger count;
    // Subject, target and alternate links are not supported by the count node.
    for (const int32_t kind : {krLinkKind::Subject, krLinkKind::Target, krLinkKind::Alternate})
        EXPECT_FALSE(count.SupportsLinkKind(kind));
}

TEST(krEditCountCompareNodes, AMissionSavedWithOtherValuesOpensWithTheSameLinesAndLinks)
{
    MissionRig editor;
    auto count = std::make_unique<krEditCountTrigger>();
    auto compare = std::make_unique<krEditCompareTrigger>();
    count->operation = 5;
    count->startCount = 3;
    count->target = 10;
    compare->operation = 1;
    krEditCompareTrigger* comparing = compare.get();
    const int32_t compareId = editor.scene.AddEntity(std::move(compare));
    // The count links to the compare node and the compare node links back by subject and
    // alternate, so the saved graph has a cycle reached from the count root.
    count->links = {compareId};
    const int32_t countId = editor.scene.AddEntity(std::move(count));
    comparing->subjectLinks = {countId};
    comparing->alternateLinks = {countId};
    const std::vector<uint8_t> saved = editor.Save({countId});

    MissionRig again;
    // Read back through the palette's factories, the first root is the count node, and its code 5
    // shows as >=.
    const std::vector<int32_t> roots = ReadThroughPalette(again.scene, saved);
    auto* readCount = again.Get<krEditCountTrigger>(roots.at(0));
    ASSERT_NE(readCount, nullptr);
    EXPECT_EQ(NodeLines(*readCount),
              (std::vector<std::u16string>{u"Operation: >=", u"Initial Count: 3", u"Max Count: 10"}));
    auto* readCompare = again.Get<krEditCompareTrigger>(readCount->links.at(0));
    ASSERT_NE(readCompare, nullptr);
    EXPECT_EQ(NodeLines(*readCompare)[0], u"Operation: !=");
    EXPECT_EQ(readCompare->subjectLinks, std::vector<int32_t>{roots[0]});
    EXPECT_EQ(readCompare->alternateLinks, std::vector<int32_t>{roots[0]});
    // Saving the read nodes again gives the same bytes as the first save.
    EXPECT_EQ(again.Save(roots), saved);
}

} // namespace
