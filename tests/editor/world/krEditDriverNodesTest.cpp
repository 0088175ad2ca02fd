// The driver nodes: their lines after construction, a read and OK, their
// link rules, their dialogs as the user answers them, and the game's driver
// mission opened in the editor and saved again.
#include "editor/world/krEditDriverNodes.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DriverMission.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

// Copies every text line of the node in order, for comparison as one vector.
std::vector<std::u16string> LinesOf(const krEditTriggerNode& node)
{
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < node.textLines.GetCount(); ++i)
        lines.emplace_back(node.textLines.lines[size_t(i)].View());
    return lines;
}

// Each extra line adds 16 to the height: one line gives 37, and the AI driver's three give 37 + 2
// × 16 = 69.
TEST(krEditDriverNodes, NewNodesShowTheirLinesInTheWorldColours)
{
    const krEditCreateAIDriverTrigger ai;
    const krEditCreateDriverTrigger human;
    const krEditDestroyAIDriver destroy;
    EXPECT_EQ(LinesOf(ai), (std::vector<std::u16string>{u"Random spawn: False", u"Random respawn: False",
                                                        u"Follow path: False"}));
    EXPECT_EQ(LinesOf(human), (std::vector<std::u16string>{u""}));
    EXPECT_EQ(LinesOf(destroy), (std::vector<std::u16string>{u"Keep Car : False"}));
    EXPECT_EQ(ai.GetSize().cy, 69);
    EXPECT_EQ(human.GetSize().cy, 37);
    for (const krEditNode* node : std::initializer_list<const krEditNode*>{&ai, &human, &destroy})
    {
        // All three nodes share one fill colour and one selected colour.
        EXPECT_EQ(node->GetFillColor(), 0x00FF9B9Bu);
        EXPECT_EQ(node->GetSelectedFillColor(), 0x00FF9B00u);
    }
    // Names and class ids are compared as fixed values, so a renamed class or a changed id fails
    // here.
    EXPECT_EQ(ai.GetClassName().View(), u"krEditCreateAIDriverTrigger");
    EXPECT_EQ(ai.GetClassId(), 1202133161);
    EXPECT_EQ(human.GetClassName().View(), u"krEditCreateDriverTrigger");
    EXPECT_EQ(human.GetClassId(), 223496204);
    EXPECT_EQ(destroy.GetClassName().View(), u"krEditDestroyAIDriver");
    EXPECT_EQ(destroy.GetClassId(), 1825754943);
}

// The AI driver supports every link kind, the human driver kinds up to Target, and the destroy
// node Normal alone.
TEST(krEditDriverNodes, TheAIDriverTakesEveryKindAndKeepsAlternatesNowhere)
{
    MissionRig rig;
    auto* ai = rig.Add<krEditCreateAIDriverTrigger>();
    auto* human = rig.Add<krEditCreateDriverTrigger>();
    auto* other = rig.Add<krEditDestroyAIDriver>();
    const int32_t id = other->GetEntityId();
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
    {
        EXPECT_TRUE(ai->SupportsLinkKind(kind)) << kind;
        EXPECT_EQ(human->SupportsLinkKind(kind), kind <= krLinkKind::Target) << kind;
        EXPECT_EQ(other->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
    }
    // Target links go to targetLinks with duplicates kept, Subject links to pathLinks and Normal
    // links to links. Alternate links are stored nowhere.
    ai->AddLink(*other, krLinkKind::Target);
    ai->AddLink(*other, krLinkKind::Target);
    ai->AddLink(*other, krLinkKind::Subject);
    ai->AddLink(*other, krLinkKind::Alternate);
    ai->AddLink(*other, krLinkKind::Normal);
    EXPECT_EQ(ai->targetLinks, (std::vector<int32_t>{id, id}));
    EXPECT_EQ(ai->pathLinks, (std::vector<int32_t>{id}));
    EXPECT_EQ(ai->links, (std::vector<int32_t>{id}));
    // RemoveLink takes away one occurrence, so two target links become one, and removing an
    // Alternate link changes nothing.
    ai->RemoveLink(*other, krLinkKind::Target);
    ai->RemoveLink(*other, krLinkKind::Alternate);
    EXPECT_EQ(ai->targetLinks, (std::vector<int32_t>{id}));
    EXPECT_EQ(ai->pathLinks, (std::vector<int32_t>{id}));

    // After a target link and a subject link to the same node, the human driver's targetLinks
    // holds that id once.
    human->AddLink(*other, krLinkKind::Target);
    human->AddLink(*other, krLinkKind::Subject);
    EXPECT_EQ(human->targetLinks, (std::vector<int32_t>{id}));
}

TEST(krEditDriverNodes, TheAIDriverDialogShowsTheDefaultsAndOkRefreshesTheLines)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateAIDriverTrigger node;
    std::vector<std::string> texts;
    std::vector<int32_t> checks;
    // Each answer records six texts and ten check states, flips checks 1033 and 1041, types four
    // fields and clicks the button.
    const auto answer = [&](int32_t button)
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 208);
                texts.clear();
                checks.clear();
                for (const int32_t id : {1101, 1100, 1102, 1103, 1105, 1104})
                    texts.push_back(d.GetControl(id)->GetText());
                for (const int32_t id : {1035, 1033, 1037, 1034, 1036, 1038, 1039, 1040, 1041, 1042})
                    checks.push_back(d.GetControl(id)->GetCheck());
                driver.ClickControl(d, 1033);
                driver.ClickControl(d, 1041);
                driver.SetControlText(d, 1101, "Path A");
                driver.SetControlText(d, 1100, "-4");
                driver.SetControlText(d, 1102, "55.5");
                driver.SetControlText(d, 1105, "Bot");
                driver.ClickControl(d, button);
            });
    };
    // The fill colour is zeroed so the test can tell that only OK sets it again.
    node.SetFillColor(0);
    answer(ui::kIdCancel);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // Defaults as shown: an empty path name, weapon level 0, a maximum velocity of 1e+06 in the
    // dialog's number format, and an empty driver name.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "0", "1e+06", "1", "", "0.5"}));
    EXPECT_EQ(checks, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 1, 1, 0}));
    // Cancel discards both the clicks and the typing.
    EXPECT_EQ(node.spawnNearTarget, 0);
    EXPECT_EQ(node.GetFillColor(), 0u);

    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // The two clicks show up as spawnNearTarget 1 and boostControl 0, since 1033 started off and
    // 1041 started on. weaponControl keeps its 1.
    EXPECT_EQ(node.spawnNearTarget, 1);
    EXPECT_EQ(node.boostControl, 0);
    EXPECT_EQ(node.weaponControl, 1);
    EXPECT_EQ(node.firstPathNode.View(), u"Path A");
    // A negative weapon level is stored as typed.
    EXPECT_EQ(node.weaponLevel, -4);
    EXPECT_EQ(node.maxVelocity, 55.5f);
    EXPECT_EQ(node.driverName.View(), u"Bot");
    // OK rebuilds the lines, so the first line reflects the new spawn setting.
    EXPECT_EQ(LinesOf(node)[0], u"Random spawn: True");
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);
}

TEST(krEditDriverNodes, TheRemoveNodesBoxAndTheHumanDriversMessage)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditDestroyAIDriver destroy;
    // Both answers click the check, but only OK stores it, and ShowSettings returns true only for
    // OK.
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 220);
                EXPECT_EQ(d.GetControl(1033)->GetCheck(), 0);
                driver.ClickControl(d, 1033);
                driver.ClickControl(d, button);
            });
        EXPECT_EQ(destroy.ShowSettings(ui::kNoWindow), button == ui::kIdOk);
    }
    EXPECT_EQ(destroy.keepCar, 1);
    EXPECT_EQ(LinesOf(destroy)[0], u"Keep Car : True");

    // The human driver has no dialog: ShowSettings shows one message box and returns false.
    krEditCreateDriverTrigger human;
    EXPECT_FALSE(human.ShowSettings(ui::kNoWindow));
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");
}

TEST(krEditDriverNodes, TheGamesDriverMissionOpensWithItsLinesAndSavesTheSameBytes)
{
    const std::vector<uint8_t> saved = mission::DriverMission();
    // The capture must stay empty, because a clean read prints nothing to the console.
    ConsoleCapture console;
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    EXPECT_TRUE(console.Lines().empty());
    const auto ai = read.All<krEditCreateAIDriverTrigger>();
    const auto human = read.All<krEditCreateDriverTrigger>();
    const auto destroy = read.All<krEditDestroyAIDriver>();
    ASSERT_EQ(ai.size(), 1u);
    ASSERT_EQ(human.size(), 1u);
    ASSERT_EQ(destroy.size(), 1u);
    EXPECT_EQ(LinesOf(*destroy[0])[0], u"Keep Car : True");
    // GetLinkIds for Target returns the same ids as targetLinks, and the mission carries at least
    // one.
    EXPECT_EQ(ai[0]->GetLinkIds(krLinkKind::Target), ai[0]->targetLinks);
    EXPECT_FALSE(ai[0]->targetLinks.empty());
    EXPECT_EQ(read.Save(), saved);
}

TEST(krEditDriverNodes, HostileCountsGiveALineAndNoNode)
{
    const int32_t version = krSerializeSave::kDataVersion;
    mission::DumpBuilder targets;
    // A target count of 0x7FFFFFFF with no ids after it.
    targets.Header(version, 1).NewObject(0, krCreateAIDriver::ClassId).Int32(0x7FFFFFFF);
    mission::DumpBuilder path;
    // A record whose fields are complete up to a last count of 0x7FFFFFFF.
    path.Header(version, 1).NewObject(0, krCreateAIDriver::ClassId).Int32(0);
    path.Int32(2).Int8(1).Int8(1).Int8(1).Int8(1).String(u"Start").Int8(1).Int8(1).Int8(1).Float(50.0f);
    path.Float(0.5f).Int32(0x7FFFFFFF);
    mission::DumpBuilder human;
    // A human driver record with a count of -1.
    human.Header(version, 1).NewObject(0, krCreateHumanDriver::ClassId).Int32(-1);
    // Each lying count makes the read fail with a console line, leaving no document node and no
    // scene entity behind.
    for (const auto* dump : {&targets, &path, &human})
    {
        ConsoleCapture console;
        WorldMissionRead read(dump->Bytes());
        EXPECT_TRUE(read.failed);
        EXPECT_FALSE(console.Lines().empty());
        EXPECT_TRUE(read.document.nodes.empty());
        EXPECT_EQ(read.scene->GetEntityCount(), 0);
    }
}

} // namespace
