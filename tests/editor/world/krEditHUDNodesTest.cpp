// The HUD and message nodes: identity, lines and colours; the HUD link's
// lines for every slot and operation and its targets; the three dialogs as
// the user answers them; the pose they take and keep nothing of; missions
// the editor saves read by the game and the other way round; hostile records.
#include "editor/world/krEditHUDNodes.h"
#include "editor/krEditNodeFactory.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/editor/world/krWorldNodeChecks.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <bit>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

using HUDNames = std::vector<std::string>;

// Each entry pairs a fresh node with its class name, its expected number, its default lines, a
// further number and a flag, as ExpectNewWorldNodes compares them; the link shows an empty name,
// slot "Map" and operation "Increment".
TEST(krEditHUDNodes, NewNodesShowTheirDefaults)
{
    const krEditCreateHUD hud;
    const krEditCreateTextMessage text;
    const krEditHUDLink link;
    ExpectNewWorldNodes({
        {hud, hud, u"krEditCreateHUD", 1918005150, {u"HUD.krMenu"}, 37, true},
        {text,
         text,
         u"krEditCreateTextMessage",
         1883616054,
         {u"Icon: ", u"Key: 0", u"Absolute: True"},
         69,
         false},
        {link, link, u"krEditHUDLink", 2037261745, {u"", u"Map", u"Increment"}, 69, false},
    });
    // Building more links after the first must not grow the shared name lists; they stay at six
    // slots and four operations, so the lists are filled only once however many nodes exist.
    const krEditHUDLink more[2];
    EXPECT_EQ(krEditHUDLink::typeNames.Size(), 6);
    EXPECT_EQ(krEditHUDLink::modeNames.Size(), 4);
}

// Cloning through the node factory must carry every field set here, while the HUD copy's menu and
// the link copy's arrow mesh come back null, so those are not shared with the original.
TEST(krEditHUDNodes, ACopyHasTheFieldsAndNoMenu)
{
    krEditCreateHUD hud;
    hud.menuFile = krString(u"Lap.krMenu");
    hud.legacyWords[1] = 3;
    hud.imageKey = krString(u"9");
    hud.fadeTime = 0.5f;
    hud.cacheMenu = 1;
    krEditHUDLink link;
    link.image = krString(u"Flag.KRT");
    link.color.g = 0.5f;
    link.targetLinks = {4, 4};
    link.kind = 5;
    link.mode = 3;
    link.name = krString(u"Laps");
    const krEditNodeFactoryOf<krEditCreateHUD> huds;
    const krEditNodeFactoryOf<krEditHUDLink> links;
    const std::unique_ptr<krEditNode> hudCopy(huds.Clone(hud));
    const std::unique_ptr<krEditNode> linkCopy(links.Clone(link));
    const auto* h = dynamic_cast<krEditCreateHUD*>(hudCopy.get());
    const auto* l = dynamic_cast<krEditHUDLink*>(linkCopy.get());
    ASSERT_NE(h, nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(h->menuFile.View(), u"Lap.krMenu");
    EXPECT_EQ(h->legacyWords[1], 3);
    EXPECT_EQ(h->imageKey.View(), u"9");
    EXPECT_EQ(h->fadeTime, 0.5f);
    EXPECT_EQ(h->cacheMenu, 1);
    EXPECT_EQ(h->GetMenu(), nullptr);
    EXPECT_EQ(l->image.View(), u"Flag.KRT");
    EXPECT_EQ(l->color.g, 0.5f);
    EXPECT_EQ(l->targetLinks, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(l->kind, 5);
    EXPECT_EQ(l->mode, 3);
    EXPECT_EQ(l->name.View(), u"Laps");
    EXPECT_EQ(l->arrowMesh, nullptr);
}

// A HUD link record of that slot and operation.
std::vector<uint8_t> HUDLinkDump(int32_t type, int32_t mode, int32_t targetCount = 0)
{
    // One-object mission: a header of the current data version, then a krHUDLink record with an
    // empty image, four colour channels of 1.0, the slot, the operation, the name "Laps" and the
    // target count; no target entries follow, so a nonzero count claims more than the record
    // holds.
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krHUDLink::ClassId).String(u"");
    dump.Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Int32(type).Int32(mode).String(u"Laps");
    dump.Int32(targetCount).BasePart(0);
    return dump.Bytes();
}

// Runs every slot from -1 to 6 against every operation from -1 to 4, one past each end on both
// sides; an index inside the list shows its name and any other shows an empty line, so slot 5
// reads "Custom" but slot 6 and slot -1 read "".
TEST(krEditHUDNodes, TheLinkShowsEverySlotAndOperationAndNoneForAnIndexPastThem)
{
    const std::u16string_view types[] = {u"Space 1", u"Space 2", u"Map", u"Weapon", u"Arrow", u"Custom"};
    const std::u16string_view modes[] = {u"Increment", u"Decrement", u"Inc/Max", u"Inc/Max+1"};
    for (int32_t type = -1; type <= 6; ++type)
        for (int32_t mode = -1; mode <= 4; ++mode)
        {
            WorldMissionRead read(HUDLinkDump(type, mode));
            ASSERT_FALSE(read.failed);
            const WorldLines lines = WorldLinesOf(*read.All<krEditHUDLink>().at(0));
            EXPECT_EQ(lines[0], u"Laps");
            EXPECT_EQ(lines[1], type >= 0 && type < 6 ? types[type] : u"") << type;
            EXPECT_EQ(lines[2], mode >= 0 && mode < 4 ? modes[mode] : u"") << mode;
        }
}

// The link accepts every link kind up to Target, while the HUD and the text message accept only
// Normal ones.
TEST(krEditHUDNodes, TheLinkTakesTargetsAndThePoseChangesNothing)
{
    MissionRig rig;
    auto* link = rig.Add<krEditHUDLink>();
    auto* hud = rig.Add<krEditCreateHUD>();
    auto* text = rig.Add<krEditCreateTextMessage>();
    const int32_t a = hud->GetEntityId(), b = text->GetEntityId();
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
    {
        EXPECT_EQ(link->SupportsLinkKind(kind), kind <= krLinkKind::Target) << kind;
        EXPECT_EQ(hud->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
        EXPECT_EQ(text->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
    }
    // Two HUD entries and one text entry go in; removing the HUD once drops only its first
    // occurrence, leaving text then HUD, and removing a node that was never a target changes
    // nothing.
    link->AddLink(*hud, krLinkKind::Target);
    link->AddLink(*text, krLinkKind::Target);
    link->AddLink(*hud, krLinkKind::Target);
    link->RemoveLink(*hud, krLinkKind::Target);
    link->RemoveLink(*link, krLinkKind::Target);
    EXPECT_EQ(link->targetLinks, (std::vector<int32_t>{b, a})) << "the first occurrence, the order kept";

    // An orientation message is answered with 1 by the link and the HUD and with 0 by the text
    // message; the link's fill colour and lines afterwards prove the pose left no trace.
    krTriggerSendOrientationData pose{};
    pose.position = {1.0f, 2.0f, 3.0f, 4.0f};
    link->SetFillColor(0);
    EXPECT_EQ(krSendMessage<krTriggerSendOrientation>(*link, pose), 1);
    EXPECT_EQ(krSendMessage<krTriggerSendOrientation>(*hud, pose), 1);
    EXPECT_EQ(krSendMessage<krTriggerSendOrientation>(*text, pose), 0);
    EXPECT_EQ(link->GetFillColor(), 0u);
    EXPECT_EQ(WorldLinesOf(*link), (WorldLines{u"", u"Map", u"Increment"}));
}

// The HUD dialog, resource 316 and titled "Checkpoint", is answered twice; the first pass records
// what controls 1100 and 1162 to 1165 and check box 1033 show, then types a menu file and cancels,
// and the menu file must stay at its default.
TEST(krEditHUDNodes, TheHUDAndTextMessageDialogsShowTheValuesAndOnlyOkTakesThem)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateHUD hud;
    std::vector<std::string> shown;
    int32_t check = -1;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            EXPECT_EQ(d.GetTemplate().resource, 316);
            EXPECT_EQ(d.GetText(), "Checkpoint");
            for (const int32_t id : {1100, 1162, 1163, 1164, 1165})
                shown.push_back(d.GetControl(id)->GetText());
            check = d.GetControl(1033)->GetCheck();
            driver.SetControlText(d, 1100, "Lap.krMenu");
            driver.ClickControl(d, ui::kIdCancel);
        });
    EXPECT_FALSE(hud.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown, (std::vector<std::string>{"HUD.krMenu", "0", "0", "10", "1"}));
    EXPECT_EQ(check, 0);
    EXPECT_EQ(hud.menuFile.View(), u"HUD.krMenu");
    // On OK the typed menu file is stored, an emptied 1162 leaves textKey empty, "0.25" in 1165
    // becomes fadeTime 0.25, and clicking the unchecked 1033 sets cacheMenu to 1.
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            driver.SetControlText(d, 1100, "Lap.krMenu");
            driver.SetControlText(d, 1162, "");
            driver.SetControlText(d, 1165, "0.25");
            driver.ClickControl(d, 1033);
            driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_TRUE(hud.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(hud.menuFile.View(), u"Lap.krMenu");
    EXPECT_TRUE(hud.textKey.IsEmpty());
    EXPECT_EQ(hud.fadeTime, 0.25f);
    EXPECT_EQ(hud.cacheMenu, 1);
    EXPECT_EQ(WorldLinesOf(hud), WorldLines{u"Lap.krMenu"});

    // Both passes show an empty icon, key "0" and a checked box, because the cancelled first pass
    // stored nothing; only the OK pass stores "Skull", -5 and the cleared box, which reads
    // "Absolute: False".
    krEditCreateTextMessage text;
    text.SetFillColor(0);
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 219);
                shown = {d.GetControl(1100)->GetText(), d.GetControl(1101)->GetText()};
                check = d.GetControl(1033)->GetCheck();
                driver.SetControlText(d, 1100, "Skull");
                driver.SetControlText(d, 1101, "-5");
                driver.ClickControl(d, 1033);
                driver.ClickControl(d, button);
            });
        EXPECT_EQ(text.ShowSettings(ui::kNoWindow), button == ui::kIdOk);
        EXPECT_EQ(shown, (std::vector<std::string>{"", "0"}));
        EXPECT_EQ(check, 1);
    }
    EXPECT_EQ(WorldLinesOf(text), (WorldLines{u"Icon: Skull", u"Key: -5", u"Absolute: False"}));
    // The fill colour was zeroed before the dialogs, so this value is the one only the OK pass
    // sets.
    EXPECT_EQ(text.GetFillColor(), 0x00FF9B9Bu);
}

// The link dialog, resource 242, must list all six slots in combo 1033 and all four operations in
// 1101 on every opening; shown collects the slot, operation, four colour boxes, image and name in
// that order.
TEST(krEditHUDNodes, TheLinkDialogListsTheNodesNamesAndShowsColoursOutOf255)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditHUDLink link;
    std::vector<std::string> shown;
    const auto answer = [&](int32_t button, std::function<void(ui::Dialog&)> act)
    {
        driver.AnswerModal(
            [&, button, act](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 242);
                EXPECT_EQ(ComboEntries(d, 1033),
                          (HUDNames{"Space 1", "Space 2", "Map", "Weapon", "Arrow", "Custom"}));
                EXPECT_EQ(ComboEntries(d, 1101),
                          (HUDNames{"Increment", "Decrement", "Inc/Max", "Inc/Max+1"}));
                shown.clear();
                for (const int32_t id : {1033, 1101, 1103, 1104, 1105, 1106, 1111, 1102})
                    shown.push_back(d.GetControl(id)->GetText());
                act(d);
                driver.ClickControl(d, button);
            });
    };
    const auto change = [&](ui::Dialog& d)
    {
        driver.SelectItem(d, 1033, 5);
        driver.SelectItem(d, 1101, 3);
        driver.SetControlText(d, 1103, "128");
        driver.SetControlText(d, 1104, "300");
        driver.SetControlText(d, 1102, "Laps");
        driver.SetControlText(d, 1111, "Flag.KRT");
    };
    answer(ui::kIdCancel, change);
    EXPECT_FALSE(link.ShowSettings(ui::kNoWindow));
    // Cancel keeps the defaults: slot 2, "Map", operation "Increment", every channel 1.0 shown as
    // 1.0 × 255 = "255", and an empty image and name.
    EXPECT_EQ(shown, (std::vector<std::string>{"Map", "Increment", "255", "255", "255", "255", "", ""}));
    EXPECT_EQ(link.kind, 2);

    answer(ui::kIdOk, change);
    EXPECT_TRUE(link.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(link.kind, 5);
    EXPECT_EQ(link.mode, 3);
    // Colour boxes are read out of 255: 128 / 255 = 0.50196081 and 300 / 255 = 1.1764706, which is
    // stored above 1.0 as it stands.
    EXPECT_EQ(std::bit_cast<uint32_t>(link.color.r), std::bit_cast<uint32_t>(0.50196081f));
    EXPECT_EQ(std::bit_cast<uint32_t>(link.color.g), std::bit_cast<uint32_t>(1.1764706f)) << "not clamped";
    EXPECT_EQ(link.color.a, 1.0f);
    EXPECT_EQ(link.image.View(), u"Flag.KRT");
    EXPECT_EQ(WorldLinesOf(link), (WorldLines{u"Laps", u"Custom", u"Inc/Max+1"}));

    // A slot and operation no entry has select nothing and are kept; a colour
    // channel no six digits say survives an untouched OK.
    link.kind = 6;
    link.mode = -1;
    link.color.b = 0.12345679f;
    answer(ui::kIdOk, [](ui::Dialog&) {});
    EXPECT_TRUE(link.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(link.kind, 6);
    EXPECT_EQ(link.mode, -1);
    EXPECT_EQ(std::bit_cast<uint32_t>(link.color.b), std::bit_cast<uint32_t>(0.12345679f));
    EXPECT_EQ(WorldLinesOf(link), (WorldLines{u"Laps", u"", u""}));
}

// The editor saves from the link as root; the game then loads one root whose target is the HUD and
// whose normal link is the text message, with every field intact, including textKey at INT_MAX.
TEST(krEditHUDNodes, WhatTheEditorSavesTheGameReadsAndTheWritersMissionsOpen)
{
    MissionRig rig;
    auto* link = rig.Add<krEditHUDLink>();
    auto* hud = rig.Add<krEditCreateHUD>();
    auto* text = rig.Add<krEditCreateTextMessage>();
    link->kind = 4;
    link->mode = 1;
    link->name = krString(u"Arrow");
    link->color = {0.25f, 0.5f, 0.75f, 1.0f};
    link->AddLink(*hud, krLinkKind::Target);
    link->AddLink(*text, krLinkKind::Normal);
    hud->menuFile = krString(u"Lap.krMenu");
    hud->imageKey = krString(u"7");
    hud->showTime = 4.0f;
    hud->cacheMenu = 1;
    text->iconName = krString(u"Skull");
    text->textKey = INT_MAX;
    text->absolute = 0;
    text->AddLink(*hud, krLinkKind::Normal);
    const std::vector<uint8_t> saved = rig.Save({link->GetEntityId()});

    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved);
    ASSERT_EQ(roots.size(), 1u);
    const auto* readLink = game.Get<krHUDLink>(roots[0]);
    ASSERT_NE(readLink, nullptr);
    EXPECT_EQ(readLink->kind, 4);
    EXPECT_EQ(readLink->mode, 1);
    EXPECT_EQ(readLink->name.View(), u"Arrow");
    EXPECT_EQ(readLink->color.b, 0.75f);
    const auto* readHud = game.Get<krCreateHUD>(readLink->targetLinks.at(0));
    const auto* readText = game.Get<krCreateTextMessage>(readLink->links.at(0));
    ASSERT_NE(readHud, nullptr);
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readHud->menuFile.View(), u"Lap.krMenu");
    EXPECT_EQ(readHud->imageKey.View(), u"7");
    EXPECT_EQ(readHud->showTime, 4.0f);
    EXPECT_EQ(readHud->cacheMenu, 1);
    EXPECT_EQ(readText->iconName.View(), u"Skull");
    EXPECT_EQ(readText->textKey, INT_MAX);
    EXPECT_EQ(readText->absolute, 0);

    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    // Slot 4 reads "Arrow", the same word as the link's name, and operation 1 reads "Decrement".
    EXPECT_EQ(WorldLinesOf(*read.All<krEditHUDLink>().at(0)), (WorldLines{u"Arrow", u"Arrow", u"Decrement"}));
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCreateHUD>().at(0)), WorldLines{u"Lap.krMenu"});
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCreateTextMessage>().at(0)),
              (WorldLines{u"Icon: Skull", u"Key: 2147483647", u"Absolute: False"}));
    // Saving what was read must give back the very bytes the editor first wrote.
    EXPECT_EQ(read.Save(), saved);

    // Each writer mission is 27 bytes plus its record: 53 for the HUD, 29 for the text message and
    // 56 for the link.
    const std::pair<const char*, size_t> kinds[] = {{"HUD", 53}, {"text message", 29}, {"HUD link", 56}};
    for (const auto& [kind, size] : kinds)
    {
        EXPECT_EQ(WriterKindMission(kind).size(), 27 + size) << kind;
        ExpectWriterKindRoundTrip(kind);
    }
    // The writer's screen mission opens with three HUD links and saves back byte for byte.
    const std::vector<uint8_t> screens = mission::ScreenMission();
    WorldMissionRead opened(screens);
    ASSERT_FALSE(opened.failed);
    const auto links = opened.All<krEditHUDLink>();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(opened.Save(), screens);
}

// Out-of-range slots and operations read from a file show empty lines but are stored as they came,
// since saving returns the input bytes unchanged.
TEST(krEditHUDNodes, HostileRecordsKeepTheirValuesAndLyingCountsGiveNoNode)
{
    const std::tuple<int32_t, int32_t, WorldLines> links[] = {
        {-1, 0, {u"Laps", u"", u"Increment"}},
        {6, 4, {u"Laps", u"", u""}},
        {5, 3, {u"Laps", u"Custom", u"Inc/Max+1"}},
    };
    for (const auto& [type, mode, lines] : links)
    {
        const std::vector<uint8_t> bytes = HUDLinkDump(type, mode);
        WorldMissionRead read(bytes);
        ASSERT_FALSE(read.failed);
        EXPECT_EQ(WorldLinesOf(*read.All<krEditHUDLink>().at(0)), lines);
        EXPECT_EQ(read.Save(), bytes);
    }

    MissionRig rig;
    auto* hud = rig.Add<krEditCreateHUD>();
    // A 300-character menu file survives the save and read with its full length in the HUD's line.
    hud->menuFile = krString(std::u16string(300, u'h'));
    const std::vector<uint8_t> saved = rig.Save({hud->GetEntityId()});
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCreateHUD>().at(0))[0].size(), 300u);
    EXPECT_EQ(read.Save(), saved);

    // A target count of 0x7FFFFFFF with no entries after it must fail the read, write at least one
    // console line and leave no node behind.
    ConsoleCapture console;
    WorldMissionRead lying(HUDLinkDump(2, 0, 0x7FFFFFFF));
    EXPECT_TRUE(lying.failed);
    EXPECT_FALSE(console.Lines().empty());
    EXPECT_TRUE(lying.document.nodes.empty());
}

} // namespace
