// The control and item nodes: identity, lines and colours; their links; their
// dialogs as the user answers them, indices no entry has among them; the
// control item's record byte for byte; and missions the editor saves read by
// the game, and the game's writer's missions opened in the editor.
#include "editor/world/krEditItemNodes.h"
#include "editor/krEditNodeFactory.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/editor/world/krWorldNodeChecks.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

using ItemNames = std::vector<std::string>;

// Default lines: the control item shows "Weapon" and "Start", the give item "Nothing", and the
// cache two empty lines.
TEST(krEditItemNodes, NewNodesShowTheirDefaultsAndLinkWithoutAsking)
{
    const krEditControlItem control;
    const krEditGiveItem give;
    const krEditEntityCache cache;
    ExpectNewWorldNodes({
        {control, control, u"krEditControlItem", 675249079, {u"Weapon", u"Start"}, 53},
        {give, give, u"krEditGiveItem", 1907390422, {u"Nothing"}, 37},
        {cache, cache, u"krEditEntityCache", 1218564899, {u"", u""}, 53},
    });
    // Every further node finds the lists filled.
    const krEditControlItem more[3];
    const krEditGiveItem moreGive[2];
    // The control item lists five items and two states, the give item eleven items, with "Mines"
    // at 7 and "Rocket" at 10.
    EXPECT_EQ(krEditControlItem::itemNames.Size(), 5);
    EXPECT_EQ(krEditControlItem::stateNames.Size(), 2);
    EXPECT_EQ(krEditGiveItem::itemNames.Size(), 11);
    EXPECT_EQ(krEditGiveItem::itemNames.At(7).View(), u"Mines");
    EXPECT_EQ(krEditGiveItem::itemNames.At(10).View(), u"Rocket");
}

// The control item takes every link kind except Alternate, the give item kinds up to Target, and
// the cache only Normal.
TEST(krEditItemNodes, TheControlItemKeepsOneSubjectAndTargetsTwiceOver)
{
    MissionRig rig;
    auto* control = rig.Add<krEditControlItem>();
    auto* give = rig.Add<krEditGiveItem>();
    auto* cache = rig.Add<krEditEntityCache>();
    const int32_t id = cache->GetEntityId();
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
    {
        EXPECT_EQ(control->SupportsLinkKind(kind), kind != krLinkKind::Alternate) << kind;
        EXPECT_EQ(give->SupportsLinkKind(kind), kind <= krLinkKind::Target) << kind;
        EXPECT_EQ(cache->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
    }
    // One subject at a time: while one is set the Subject kind is refused, and RemoveLink clears
    // it back to 0 whichever node is passed.
    control->AddLink(*cache, krLinkKind::Subject);
    EXPECT_EQ(control->subjectLink, id);
    EXPECT_FALSE(control->SupportsLinkKind(krLinkKind::Subject)) << "one subject";
    control->RemoveLink(*give, krLinkKind::Subject);
    EXPECT_EQ(control->subjectLink, 0) << "whichever node is passed";
    EXPECT_TRUE(control->SupportsLinkKind(krLinkKind::Subject));

    // On both nodes two Target adds and one removal leave a single entry, and the Alternate add
    // leaves targetLinks as it was.
    for (krEditNode* node : {static_cast<krEditNode*>(control), static_cast<krEditNode*>(give)})
    {
        node->AddLink(*cache, krLinkKind::Target);
        node->AddLink(*cache, krLinkKind::Target);
        node->RemoveLink(*cache, krLinkKind::Target);
        node->AddLink(*cache, krLinkKind::Alternate);
    }
    EXPECT_EQ(control->targetLinks, (std::vector<int32_t>{id}));
    EXPECT_EQ(give->targetLinks, (std::vector<int32_t>{id}));
    // The cache refuses the Target link, so only the Normal one reaches its links.
    cache->AddLink(*give, krLinkKind::Normal);
    cache->AddLink(*give, krLinkKind::Target);
    EXPECT_EQ(cache->links, (std::vector<int32_t>{give->GetEntityId()}));
}

// The control item dialog, resource 172 and titled "Control Item", lists five items in 1083 and
// two states in 1084; shown also records the item box's selected index.
TEST(krEditItemNodes, TheControlItemDialogTakesAChoiceAndTypedTextAsNone)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditControlItem node;
    std::vector<std::string> shown;
    const auto answer = [&](int32_t button, std::function<void(ui::Dialog&)> act)
    {
        driver.AnswerModal(
            [&, button, act](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 172);
                EXPECT_EQ(d.GetText(), "Control Item");
                EXPECT_EQ(ComboEntries(d, 1083),
                          (ItemNames{"Boost", "Special", "Weapon", "Horn", "Handbrake"}));
                EXPECT_EQ(ComboEntries(d, 1084), (ItemNames{"Stop", "Start"}));
                shown = {d.GetControl(1083)->GetText(), d.GetControl(1084)->GetText(),
                         std::to_string(d.GetControl(1083)->GetCurSel())};
                act(d);
                driver.ClickControl(d, button);
            });
    };
    const auto choose = [&](ui::Dialog& d)
    {
        driver.SelectItem(d, 1083, 4);
        driver.SelectItem(d, 1084, 0);
    };
    // Zeroing the fill colour lets the test see that Cancel keeps it and OK sets it.
    node.SetFillColor(0);
    answer(ui::kIdCancel, choose);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // The default control 2 is shown as "Weapon" at index 2.
    EXPECT_EQ(shown, (std::vector<std::string>{"Weapon", "Start", "2"}));
    EXPECT_EQ(node.control, 2);
    EXPECT_EQ(node.GetFillColor(), 0u) << "Cancel changes nothing";

    answer(ui::kIdOk, choose);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.control, 4);
    EXPECT_EQ(node.action, 0);
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"Handbrake", u"Stop"}));
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // An index no entry has selects nothing and survives an OK that leaves
    // its box alone; typed text that is no choice stores none.
    node.control = 0x7FFFFFFF;
    // Index 0x7FFFFFFF shows nothing and selection -1, and the partly typed "Sto" matches no
    // state, so the OK stores action -1 while control keeps its value.
    answer(ui::kIdOk, [&](ui::Dialog& d) { driver.SetControlText(d, 1084, "Sto"); });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[2], "-1");
    EXPECT_EQ(node.control, 0x7FFFFFFF);
    EXPECT_EQ(node.action, -1);
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"", u""}));
}

// The give item dialog, resource 240, lists all eleven items in 1083; a choice of -1 leaves the
// selection as shown.
TEST(krEditItemNodes, TheGiveItemDialogListsTheNodesNamesAndTheCacheDialogOnlyColours)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditGiveItem node;
    ItemNames entries;
    std::string shown;
    const auto answer = [&](int32_t button, int32_t choice)
    {
        driver.AnswerModal(
            [&, button, choice](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 240);
                entries = ComboEntries(d, 1083);
                shown = d.GetControl(1083)->GetText();
                if (choice >= 0) driver.SelectItem(d, 1083, choice);
                driver.ClickControl(d, button);
            });
    };
    answer(ui::kIdOk, 10);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(entries, (ItemNames{"Nothing", "No special", "No weapon", "Boost", "Rock", "Airstrike",
                                  "Flamer", "Mines", "Minigun", "Missile", "Rocket"}));
    EXPECT_EQ(shown, "Nothing");
    EXPECT_EQ(node.item, 10);
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"Rocket"}));
    answer(ui::kIdCancel, 7);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown, "Rocket");
    EXPECT_EQ(node.item, 10);
    // Index 11, one past "Rocket", and INT_MIN show nothing, and after an untouched OK each is
    // still stored.
    for (const int32_t stored : {11, INT_MIN})
    {
        node.item = stored;
        answer(ui::kIdOk, -1);
        EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
        EXPECT_EQ(shown, "");
        EXPECT_EQ(node.item, stored);
        EXPECT_EQ(WorldLinesOf(node), (WorldLines{u""}));
    }

    // The cache dialog, resource 294, changes only the fill colour, and only on OK.
    krEditEntityCache cache;
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        cache.SetFillColor(0);
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 294);
                driver.ClickControl(d, button);
            });
        EXPECT_EQ(cache.ShowSettings(ui::kNoWindow), button == ui::kIdOk);
        EXPECT_EQ(cache.GetFillColor(), button == ui::kIdOk ? 0x00FF9B9Bu : 0u);
    }
}

TEST(krEditItemNodes, ADefaultControlItemIsSavedByteForByteEitherWayRound)
{
    // Header, root reference, then targets 0, Weapon, Start, no subject, the
    // reserved byte, the box and no links.
    const std::vector<uint8_t> plain = {
        0x4b, 0x52, 0x32, 0,    0, 0, 0, 5, 0, 0, 0, 0x56, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
        0xb7, 0x7b, 0x3f, 0x28, 0, 0, 0, 0, 2, 0, 0, 0,    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
        0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The swapped form reverses each four-byte word from offset 3 to 46 and from 48 to 67; the
    // first three bytes and byte 47 stay single bytes.
    ASSERT_EQ(plain.size(), 68u);
    std::vector<uint8_t> swapped = plain;
    for (const size_t group : {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43})
        std::reverse(swapped.begin() + long(group), swapped.begin() + long(group) + 4);
    for (size_t group = 48; group < 68; group += 4)
        std::reverse(swapped.begin() + long(group), swapped.begin() + long(group) + 4);

    MissionRig rig;
    const int32_t id = rig.Add<krEditControlItem>()->GetEntityId();
    // Passing true saves in the swapped byte order.
    EXPECT_EQ(rig.Save({id}), plain);
    EXPECT_EQ(rig.Save({id}, true), swapped);
    // 68 bytes is 27 plus a 41-byte record, matching the game's writer.
    EXPECT_EQ(WriterKindMission("control item"), plain) << "the game's own writer";

    // The records of the other defaults: the give item's 29 bytes, the cache's bare 20.
    for (const auto& [name, size] : {std::pair<std::string, size_t>{"give item", 29}, {"cache", 20}})
        EXPECT_EQ(WriterKindMission(name).size(), 27 + size) << name;
}

// The control item's Target and Normal links both point at the give item, so after loading its
// links equal its targets; the reserved byte 0xA5 and the rectangle's bottom 73 must reach the
// game too.
TEST(krEditItemNodes, WhatTheEditorSavesTheGameReadsAndTheWritersMissionsOpen)
{
    MissionRig rig;
    auto* control = rig.Add<krEditControlItem>();
    auto* give = rig.Add<krEditGiveItem>();
    auto* cache = rig.Add<krEditEntityCache>();
    control->control = 1;
    control->action = 0;
    control->reservedFlag = 0xA5;
    control->AddLink(*give, krLinkKind::Target);
    control->AddLink(*cache, krLinkKind::Subject);
    control->AddLink(*give, krLinkKind::Normal);
    control->SetRect({10, 20, 160, 73});
    give->item = 7;
    give->AddLink(*cache, krLinkKind::Target);
    cache->AddLink(*control, krLinkKind::Normal);
    const std::vector<uint8_t> saved = rig.Save({control->GetEntityId()});

    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved);
    ASSERT_EQ(roots.size(), 1u);
    auto* readControl = game.Get<krControlItem>(roots[0]);
    ASSERT_NE(readControl, nullptr);
    EXPECT_EQ(readControl->GetClassName().View(), u"krControlItem");
    EXPECT_EQ(readControl->control, 1);
    EXPECT_EQ(readControl->action, 0);
    EXPECT_EQ(readControl->reservedFlag, 0xA5);
    EXPECT_EQ(readControl->editorRect[3], 73);
    auto* readGive = game.Get<krGiveItem>(readControl->targetLinks.at(0));
    auto* readCache = game.Get<krEntityCache>(readControl->subjectLink);
    ASSERT_NE(readGive, nullptr);
    ASSERT_NE(readCache, nullptr);
    EXPECT_EQ(readControl->links, readControl->targetLinks);
    EXPECT_EQ(readGive->item, 7);
    EXPECT_EQ(readGive->targetLinks, (std::vector<int32_t>{readControl->subjectLink}));
    EXPECT_EQ(readCache->links, (std::vector<int32_t>{roots[0]}));

    // Read back in the editor: the lines of what was read, and the same bytes.
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    ASSERT_EQ(read.All<krEditControlItem>().size(), 1u);
    // Control 1 reads "Special" and action 0 reads "Stop"; the give item's 7 reads "Mines".
    EXPECT_EQ(WorldLinesOf(*read.All<krEditControlItem>()[0]), (WorldLines{u"Special", u"Stop"}));
    EXPECT_EQ(WorldLinesOf(*read.All<krEditGiveItem>().at(0)), (WorldLines{u"Mines"}));
    EXPECT_EQ(read.All<krEditEntityCache>().size(), 1u);
    EXPECT_EQ(read.Save(), saved);

    for (const char* kind : {"control item", "give item", "cache"})
        ExpectWriterKindRoundTrip(kind);
    WorldMissionRead opened(WriterKindMission("give item"));
    EXPECT_EQ(WorldLinesOf(*opened.All<krEditGiveItem>().at(0)), (WorldLines{u"Nothing"}));
}

// A control item record of that item and state, or a give item record of that item.
std::vector<uint8_t> ControlItemDump(int32_t item, int32_t state)
{
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krControlItem::ClassId);
    // Zero targets, the item, the state, a null subject reference, the reserved byte, then the
    // base part.
    dump.Int32(0).Int32(item).Int32(state).NullReference(1).Int8(0).BasePart(0);
    return dump.Bytes();
}

std::vector<uint8_t> GiveItemDump(int32_t item)
{
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krGiveItem::ClassId);
    // Zero targets, the item, the reserved byte, then the base part.
    dump.Int32(0).Int32(item).Int8(0).BasePart(0);
    return dump.Bytes();
}

TEST(krEditItemNodes, HostileIndicesShowEmptyLinesAndLyingCountsGiveNoNode)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        WorldLines lines;
    };
    // Items -1, 5 and 0x7FFFFFFF and state 2 lie outside their lists and show empty lines; 1 and 0
    // and give item 7 are in range.
    const Case cases[] = {
        {ControlItemDump(-1, 1), {u"", u"Start"}},
        {ControlItemDump(5, 0), {u"", u"Stop"}},
        {ControlItemDump(0x7FFFFFFF, 2), {u"", u""}},
        {ControlItemDump(1, 0), {u"Special", u"Stop"}},
        {GiveItemDump(11), {u""}},
        {GiveItemDump(INT_MIN), {u""}},
        {GiveItemDump(7), {u"Mines"}},
    };
    for (const Case& c : cases)
    {
        WorldMissionRead read(c.bytes);
        ASSERT_FALSE(read.failed);
        ASSERT_EQ(read.document.nodes.size(), 1u);
        EXPECT_EQ(WorldLinesOf(dynamic_cast<krEditTriggerNode&>(*read.document.nodes[0])), c.lines);
        // The odd index is stored as it came, so saving returns the input bytes.
        EXPECT_EQ(read.Save(), c.bytes) << "the stored value is kept";
    }

    // A record that ends after a target count of 0x7FFFFFFF must fail the read with a console line
    // and leave neither a node nor a scene entity.
    for (const int32_t classId : {krControlItem::ClassId, krGiveItem::ClassId})
    {
        mission::DumpBuilder dump;
        dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, classId).Int32(0x7FFFFFFF).Int32(2);
        ConsoleCapture console;
        WorldMissionRead read(dump.Bytes());
        EXPECT_TRUE(read.failed);
        EXPECT_FALSE(console.Lines().empty());
        EXPECT_TRUE(read.document.nodes.empty());
        EXPECT_EQ(read.scene->GetEntityCount(), 0);
    }
}

} // namespace
