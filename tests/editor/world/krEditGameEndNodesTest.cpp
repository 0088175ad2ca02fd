// The end-of-game and rush nodes: their titles, lines, colours and link
// rules, their dialogs as the user answers them, missions saved by the editor
// and read by the game and by the editor, hostile records, and the demo's
// rush players opened in the editor and renamed.
#include "editor/world/krEditGameEndNodes.h"
#include "editor/krEditNodeFactory.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"
#include "tools/mission/RushMission.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

const int32_t kEndVersion = krSerializeSave::kDataVersion;

// The game's kinds, the rush mode's among them.
const std::vector<const krSerializeFactory*>& ModeKinds()
{
    RegisterModeTriggerClasses();
    return GetTriggerFactories();
}

std::vector<std::u16string> EndLines(const krEditTriggerNode& node)
{
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < node.textLines.GetCount(); ++i)
        lines.emplace_back(node.textLines.lines[size_t(i)].View());
    return lines;
}

// The id must name a control in the dialog's template, because the returned control pointer is
// dereferenced directly.
std::string EndBoxText(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

std::vector<std::string> CarNames(const std::vector<krString>& names)
{
    // Converts each name to UTF-8 so that lists of cars compare as plain strings in the
    // expectations.
    std::vector<std::string> texts;
    for (const krString& name : names)
        texts.push_back(name.ToUtf8());
    return texts;
}

// Each of the four node kinds is checked against one table row, so the shared rules for class
// identity, height, colours and link kinds are asserted in the same way for all of them.
TEST(krEditGameEndNodes, NewNodesShowTheirLinesLinksAndWorldColours)
{
    const krEditEndGame end;
    const krEditRushCreatePlayer player;
    const krEditRushEndGame rushEnd;
    const krEditRushStart start;
    // In each row, node and receiver are the same object seen through two bases; force is the
    // expected unconditionalLinks value, and subjects says whether Subject links are accepted.
    struct Row
    {
        const krEditTriggerNode& node;
        const krMessageReceiver& receiver;
        std::u16string_view name;
        int32_t id;
        std::u16string_view title;
        std::vector<std::u16string> lines;
        bool force;
        bool subjects;
    };
    // Only the end node starts with a title and visible text; the rush kinds start with blank
    // lines, two each except the start, which has three.
    const Row rows[] = {
        {end,
         end,
         u"krEditEndGame",
         krEndGame::ClassId,
         u"End Game Message",
         {u"Silent : False", u"Success : False"},
         false,
         false},
        {player,
         player,
         u"krEditRushCreatePlayer",
         krRushCreatePlayer::ClassId,
         u"",
         {u"", u""},
         true,
         false},
        {rushEnd, rushEnd, u"krEditRushEndGame", krRushEndGame::ClassId, u"", {u"", u""}, true, false},
        {start, start, u"krEditRushStart", krRushStart::ClassId, u"", {u"", u"", u""}, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        EXPECT_EQ(row.receiver.GetClassName().View(), row.name);
        EXPECT_EQ(row.receiver.GetClassId(), row.id);
        EXPECT_TRUE(row.receiver.IsKindOf(krTrigger::ClassId));
        EXPECT_EQ(row.node.title.View(), row.title);
        EXPECT_EQ(EndLines(row.node), row.lines);
        // Empty lines count for the height as any other.
        EXPECT_EQ(row.node.GetSize().cy, 21 + 16 * int32_t(row.lines.size()));
        // All four kinds share the same normal and selected fill colours, so the world view cannot
        // tell them apart by colour.
        EXPECT_EQ(row.node.GetFillColor(), 0x00FF9B9Bu);
        EXPECT_EQ(row.node.GetSelectedFillColor(), 0x00FF9B00u);
        EXPECT_EQ(row.node.unconditionalLinks, row.force);
        EXPECT_TRUE(row.node.SupportsLinkKind(krLinkKind::Normal));
        EXPECT_FALSE(row.node.SupportsLinkKind(krLinkKind::Target));
        EXPECT_EQ(row.node.SupportsLinkKind(krLinkKind::Subject), row.subjects);
        EXPECT_FALSE(row.node.SupportsLinkKind(krLinkKind::Alternate));
    }
    // Defined flags from the start, and the game's defaults for a player.
    EXPECT_EQ(end.success, 0);
    EXPECT_EQ(end.silent, 0);
    EXPECT_EQ(player.name.View(), u"Player 1");
    EXPECT_EQ(player.allowAI, 1);
    EXPECT_EQ(player.allowCarselect, 1);
    EXPECT_EQ(player.aiName, 0);

    // Placed from the palette, the end node carries the palette's name.
    krEditNodeFactoryOf<krEditEndGame> factory;
    factory.name = krString(u"End Game");
    const std::unique_ptr<krEditNode> placed(factory.CreateForContext(nullptr));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->title.View(), u"End Game");
}

// Both answers tick 1033 and type the same message, so the only difference between the cancelled
// run and the accepted run is the button pressed.
TEST(krEditGameEndNodes, TheEndDialogSetsTheFlagsAndMessageOnlyOnOk)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditEndGame node;
    std::vector<std::string> shown;
    // Queues a scripted reply for the next modal dialog; it records both checkbox states and the
    // message box before touching them, then toggles 1033, types the message and presses the given
    // button.
    const auto answer = [&](int32_t button, const char* message)
    {
        driver.AnswerModal(
            [&, button, message](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 221);
                EXPECT_EQ(d.GetText(), "Dialog");
                shown = {std::to_string(d.GetControl(1033)->GetCheck()),
                         std::to_string(d.GetControl(1034)->GetCheck()), EndBoxText(d, 1100)};
                driver.ClickControl(d, 1033);
                driver.SetControlText(d, 1100, message);
                driver.ClickControl(d, button);
            });
    };
    // The fill colour is zeroed so the test can tell whether ShowSettings reapplies the world
    // colour: Cancel leaves it at 0, and OK restores 0x00FF9B9B.
    node.SetFillColor(0);
    answer(ui::kIdCancel, "End.krMenu");
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // A fresh node seeds the dialog with both boxes unticked and an empty message.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", ""}));
    EXPECT_EQ(node.silent, 0);
    EXPECT_TRUE(node.menuName.IsEmpty());
    EXPECT_EQ(node.GetFillColor(), 0u) << "Cancel changes nothing";

    // On OK, clicking 1033 turns silent from 0 to 1, and the text lines are rebuilt as "Silent :
    // True".
    answer(ui::kIdOk, "End.krMenu");
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(EndLines(node), (std::vector<std::u16string>{u"Silent : True", u"Success : False"}));
    EXPECT_EQ(node.menuName.View(), u"End.krMenu");
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // "Succes" edits success; an emptied message is stored empty.
    node.success = 0;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            EXPECT_EQ(EndBoxText(d, 1100), "End.krMenu");
            driver.ClickControl(d, 1034);
            driver.SetControlText(d, 1100, "");
            driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.success, 1);
    EXPECT_EQ(node.silent, 1);
    EXPECT_TRUE(node.menuName.IsEmpty());
    EXPECT_EQ(EndLines(node), (std::vector<std::u16string>{u"Silent : True", u"Success : True"}));
}

// The dialog is seeded with the node's defaults: "Player 1", both boxes ticked, and AI name "0".
TEST(krEditGameEndNodes, ThePlayerDialogEditsThePlayerAndRefusesANameThatIsNoInteger)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditRushCreatePlayer node;
    std::vector<std::string> shown;
    // Unticking 1034 clears allowCarselect and leaves allowAI alone; "-12" is accepted, so a
    // negative integer is a valid AI name.
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            EXPECT_EQ(d.GetTemplate().resource, 296);
            EXPECT_EQ(d.GetText(), "Create Rush Player");
            shown = {EndBoxText(d, 1097), std::to_string(d.GetControl(1033)->GetCheck()),
                     std::to_string(d.GetControl(1034)->GetCheck()), EndBoxText(d, 1098)};
            driver.SetControlText(d, 1097, "Racer");
            driver.ClickControl(d, 1034);
            driver.SetControlText(d, 1098, "-12");
            driver.ClickControl(d, ui::kIdOk);
        });
    node.SetFillColor(0);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown, (std::vector<std::string>{"Player 1", "1", "1", "0"}));
    EXPECT_EQ(node.name.View(), u"Racer");
    EXPECT_EQ(node.allowAI, 1);
    EXPECT_EQ(node.allowCarselect, 0);
    EXPECT_EQ(node.aiName, -12);
    // The player node keeps its two blank lines after OK, and its colour is restored just as the
    // end node's is.
    EXPECT_EQ(EndLines(node), (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // The refused inputs are a non-number, one past INT32_MAX, and an empty box; each must show
    // exactly one message box and keep the dialog open.
    for (const char* typed : {"x", "2147483648", ""})
    {
        SCOPED_TRACE(typed);
        bool stayedOpen = false;
        const size_t boxes = driver.GetMessageBoxes().size();
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                // The name is changed as well, to show that a refused OK stores none of the
                // fields, not even the valid name.
                driver.SetControlText(d, 1097, "Other");
                driver.SetControlText(d, 1098, typed);
                driver.ClickControl(d, ui::kIdOk);
                // HasEnded is read right after OK and before Cancel is pressed, so it proves that
                // OK alone did not close the dialog.
                stayedOpen = !d.HasEnded();
                driver.ClickControl(d, ui::kIdCancel);
            });
        // Cancel then closes it, so ShowSettings reports false and the node still holds the values
        // from the earlier accepted run.
        EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(driver.GetMessageBoxes().size(), boxes + 1);
        EXPECT_EQ(node.name.View(), u"Racer");
        EXPECT_EQ(node.aiName, -12);
    }
}

TEST(krEditGameEndNodes, TheRushEndDialogKeepsAtMostOneCarOfEachList)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditRushEndGame node;
    // Two earned cars and one lost car are seeded; the dialog shows only the last entry of each
    // list, "Bus" in 1121 and "Truck" in 1122.
    node.earnedCars = {krString(u"Van"), krString(u"Bus")};
    node.lostCars = {krString(u"Truck")};
    std::vector<std::string> shown;
    // Sets respect, money and contacts, plus the lost-car box from the argument; the earned box
    // 1121 is left as the dialog shows it.
    const auto answer = [&](int32_t button, const char* lose)
    {
        driver.AnswerModal(
            [&, button, lose](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 297);
                EXPECT_EQ(d.GetText(), "Rush end game");
                shown = {EndBoxText(d, 1100), EndBoxText(d, 1101), EndBoxText(d, 1102), EndBoxText(d, 1121),
                         EndBoxText(d, 1122)};
                driver.SetControlText(d, 1100, "5");
                driver.SetControlText(d, 1101, "-2147483648");
                driver.SetControlText(d, 1102, "3");
                driver.SetControlText(d, 1122, lose);
                driver.ClickControl(d, button);
            });
    };
    answer(ui::kIdCancel, "");
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // After Cancel, the numeric boxes had shown 0 for fresh fields, and neither list nor any
    // number changed.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "0", "Bus", "Truck"}));
    EXPECT_EQ(CarNames(node.earnedCars), (std::vector<std::string>{"Van", "Bus"}));
    EXPECT_EQ(node.respect, 0);

    answer(ui::kIdOk, "");
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // On OK, each list is rebuilt from its single box: the earned list shrinks to the shown "Bus",
    // and the cleared lost box empties that list.
    EXPECT_EQ(CarNames(node.earnedCars), (std::vector<std::string>{"Bus"}));
    EXPECT_TRUE(node.lostCars.empty()) << "a cleared box leaves the list empty";
    EXPECT_EQ(node.respect, 5);
    // "-2147483648" is accepted as the lowest int32, so the parser takes the full signed range.
    EXPECT_EQ(node.money, INT32_MIN);
    EXPECT_EQ(node.contacts, 3);
    EXPECT_EQ(EndLines(node), (std::vector<std::u16string>{u"", u""}));

    answer(ui::kIdOk, "Sedan");
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // The lost box shows empty because the previous OK emptied that list; typing "Sedan" makes it
    // a one-entry list.
    EXPECT_EQ(shown[4], "");
    EXPECT_EQ(CarNames(node.lostCars), (std::vector<std::string>{"Sedan"}));
    EXPECT_EQ(CarNames(node.earnedCars), (std::vector<std::string>{"Bus"}));
}

TEST(krEditGameEndNodes, TheRushStartHasNoSettingsAndTakesTheRacersAsSubjects)
{
    ui::Application app;
    UiTestDriver driver(app);
    // The rig gives each added node an entity id, which the links below store.
    MissionRig rig;
    krEditRushStart* start = rig.Add<krEditRushStart>();
    krEditRushCreatePlayer* first = rig.Add<krEditRushCreatePlayer>();
    krEditRushCreatePlayer* second = rig.Add<krEditRushCreatePlayer>();
    krEditRushEndGame* end = rig.Add<krEditRushEndGame>();
    start->SetFillColor(0);
    // The start has no dialog: ShowSettings returns false, shows no message box, and, unlike the
    // other kinds, does not restore the colour.
    EXPECT_FALSE(start->ShowSettings(ui::kNoWindow));
    EXPECT_TRUE(driver.GetMessageBoxes().empty());
    EXPECT_EQ(start->GetFillColor(), 0u);

    // Subject and Normal links go to separate lists, and subjects keep the order in which they
    // were added.
    start->AddLink(*first, krLinkKind::Subject);
    start->AddLink(*second, krLinkKind::Subject);
    start->AddLink(*end, krLinkKind::Normal);
    EXPECT_TRUE(start->SupportsLinkKind(krLinkKind::Subject)) << "subjects are a list";
    EXPECT_EQ(start->subjects, (std::vector<int32_t>{first->GetEntityId(), second->GetEntityId()}));
    EXPECT_EQ(start->links, (std::vector<int32_t>{end->GetEntityId()}));
    // Removing one subject leaves the others in their order.
    start->RemoveLink(*first, krLinkKind::Subject);
    EXPECT_EQ(start->subjects, (std::vector<int32_t>{second->GetEntityId()}));

    // Copies keep the fields but nothing of a running game.
    start->createdDrivers = {first->GetEntityId()};
    second->targetId = 77;
    const krEditNodeFactoryOf<krEditRushStart> startKind;
    const krEditNodeFactoryOf<krEditRushCreatePlayer> playerKind;
    const std::unique_ptr<krEditNode> startCopy(startKind.Clone(*start));
    const std::unique_ptr<krEditNode> playerCopy(playerKind.Clone(*second));
    auto* copiedStart = dynamic_cast<krEditRushStart*>(startCopy.get());
    auto* copiedPlayer = dynamic_cast<krEditRushCreatePlayer*>(playerCopy.get());
    ASSERT_TRUE(copiedStart && copiedPlayer);
    EXPECT_EQ(copiedStart->subjects, start->subjects);
    EXPECT_TRUE(copiedStart->createdDrivers.empty());
    // The second player was never renamed, so its copy keeps the default "Player 1", while
    // targetId goes back to 0.
    EXPECT_EQ(copiedPlayer->name.View(), u"Player 1");
    EXPECT_EQ(copiedPlayer->targetId, 0);
}

TEST(krEditGameEndNodes, AnEditorSaveIsAGameMissionAndReadsBackTheSame)
{
    // Every node kind is saved by the editor, read by the game with the mode's kinds, then read
    // again by the editor and resaved; the final resave must match the first save byte for byte.
    MissionRig editor;
    krEditEndGame* end = editor.Add<krEditEndGame>();
    krEditRushCreatePlayer* player = editor.Add<krEditRushCreatePlayer>();
    krEditRushEndGame* rushEnd = editor.Add<krEditRushEndGame>();
    krEditRushStart* start = editor.Add<krEditRushStart>();
    end->success = 1;
    // A 4096-character message checks that a long string survives the save and both reads whole.
    end->menuName = krString(std::u16string(4096, u'm'));
    end->AddLink(*start, krLinkKind::Normal);
    player->name = krString(u"AI 3");
    player->allowAI = 0;
    player->allowCarselect = 0;
    // The extreme values INT32_MAX and respect -1 check that signed fields keep their range
    // through the record.
    player->aiName = INT32_MAX;
    rushEnd->respect = -1;
    rushEnd->money = 1000;
    rushEnd->contacts = 2;
    rushEnd->earnedCars = {krString(u"Van")};
    rushEnd->lostCars = {krString(u"Bus"), krString(u"Truck")};
    start->AddLink(*player, krLinkKind::Subject);
    start->AddLink(*rushEnd, krLinkKind::Normal);
    // Only the end node is passed as a root; the start, player and rush end are reached through
    // its links.
    const std::vector<uint8_t> saved = editor.Save({end->GetEntityId()});

    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved, 1, ModeKinds());
    auto* readEnd = game.Get<krEndGame>(roots.at(0));
    ASSERT_NE(readEnd, nullptr);
    EXPECT_EQ(readEnd->GetClassName().View(), u"krEndGame");
    EXPECT_EQ(readEnd->success, 1);
    // Silent was never set, so the game reads the default 0 that the editor wrote.
    EXPECT_EQ(readEnd->silent, 0);
    EXPECT_EQ(readEnd->menuName.GetLength(), 4096);
    ASSERT_EQ(readEnd->links.size(), 1u);
    auto* readStart = game.Get<krRushStart>(readEnd->links[0]);
    ASSERT_NE(readStart, nullptr);
    ASSERT_EQ(readStart->subjects.size(), 1u);
    ASSERT_EQ(readStart->links.size(), 1u);
    auto* readPlayer = game.Get<krRushCreatePlayer>(readStart->subjects[0]);
    auto* readRushEnd = game.Get<krRushEndGame>(readStart->links[0]);
    ASSERT_TRUE(readPlayer && readRushEnd);
    EXPECT_EQ(readPlayer->name.View(), u"AI 3");
    EXPECT_EQ(readPlayer->allowAI, 0);
    EXPECT_EQ(readPlayer->allowCarselect, 0);
    EXPECT_EQ(readPlayer->aiName, INT32_MAX);
    EXPECT_EQ(readRushEnd->respect, -1);
    EXPECT_EQ(readRushEnd->money, 1000);
    EXPECT_EQ(readRushEnd->contacts, 2);
    EXPECT_EQ(CarNames(readRushEnd->earnedCars), (std::vector<std::string>{"Van"}));
    EXPECT_EQ(CarNames(readRushEnd->lostCars), (std::vector<std::string>{"Bus", "Truck"}));

    // The editor read rebuilds each node's text lines and colours from the loaded fields rather
    // than reading them from the file.
    WorldMissionRead again(saved);
    ASSERT_FALSE(again.failed);
    auto* edited = again.Get<krEditEndGame>(0);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(EndLines(*edited), (std::vector<std::u16string>{u"Silent : False", u"Success : True"}));
    EXPECT_EQ(again.All<krEditRushCreatePlayer>().size(), 1u);
    EXPECT_EQ(again.All<krEditRushEndGame>().size(), 1u);
    ASSERT_EQ(again.All<krEditRushStart>().size(), 1u);
    EXPECT_EQ(again.All<krEditRushStart>()[0]->GetSelectedFillColor(), 0x00FF9B00u);
    EXPECT_EQ(again.Save(), saved);
}

TEST(krEditGameEndNodes, OlderPlayerRecordsKeepTheDefaultsTheyDoNotHold)
{
    // Versions on both sides of 24 and 32 are tried: below 24 the record lacks allowCarselect, and
    // below 32 it lacks aiName.
    for (const int32_t version : {23, 24, 31, 32, kEndVersion})
    {
        SCOPED_TRACE(version);
        mission::DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krRushCreatePlayer::ClassId);
        mission::RushCreatePlayerRecord(dump, version).BasePart(0);
        WorldMissionRead read(dump.Bytes());
        ASSERT_FALSE(read.failed);
        auto* node = read.Get<krEditRushCreatePlayer>(0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name.View(), u"Racer");
        EXPECT_EQ(node->allowAI, 0);
        // A missing field keeps the node's default, 1 for allowCarselect and 0 for aiName; when
        // the field is present, the record's values 0 and 7 are read instead.
        EXPECT_EQ(node->allowCarselect, version > 23 ? 0 : 1);
        EXPECT_EQ(node->aiName, version >= 32 ? 7 : 0);
        EXPECT_EQ(EndLines(*node), (std::vector<std::u16string>{u"", u""}));
        EXPECT_EQ(node->GetFillColor(), 0x00FF9B9Bu);
    }
}

// A rush end of that many earned cars, each "Car<i>" (none written beyond 8).
std::vector<uint8_t> RushEndRecord(int32_t earned)
{
    mission::DumpBuilder dump;
    // Respect, money and contacts are 1, 2 and 3, followed by the claimed earned-car count; the
    // dialog test below shows respect as "1".
    dump.Header(kEndVersion, 1).NewObject(0, krRushEndGame::ClassId).Int32(1).Int32(2).Int32(3).Int32(earned);
    // At most eight names are written, so a huge or negative count claims more names than the
    // bytes hold; the limit of eight keeps each name to a single digit.
    for (int32_t i = 0; i < earned && i < 8; ++i)
        dump.String(u"Car" + std::u16string(1, char16_t(u'0' + i)));
    // A lost-car count of 0 follows, then the base part.
    return dump.Int32(0).BasePart(0).Bytes();
}

TEST(krEditGameEndNodes, HostileRecordsGiveALineAndNoNode)
{
    // The start claims 0x7FFFFFFF subjects but writes none.
    const std::vector<uint8_t> start = mission::DumpBuilder()
                                           .Header(kEndVersion, 1)
                                           .NewObject(0, krRushStart::ClassId)
                                           .Int32(0x7FFFFFFF)
                                           .BasePart(0)
                                           .Bytes();
    struct Case
    {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"an earned-car count beyond the bytes left", RushEndRecord(0x7FFFFFFF)},
        {"a negative earned-car count", RushEndRecord(-1)},
        {"a subject count beyond the bytes left", start},
        {"an end message longer than the record", mission::DumpBuilder()
                                                      .Header(kEndVersion, 1)
                                                      .NewObject(0, krEndGame::ClassId)
                                                      .Int8(1)
                                                      .Int8(0)
                                                      .StringLength(0x7FFFFFFF, "End")
                                                      .Bytes()},
        {"a rush end cut before its last byte", mission::Cut(RushEndRecord(3), RushEndRecord(3).size() - 1)},
    };
    // Each bad record must fail, log at least one console line, and leave neither scene entities
    // nor editor nodes behind, so a failed read yields nothing partial.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        const WorldMissionRead read(c.bytes);
        EXPECT_TRUE(read.failed);
        EXPECT_FALSE(console.Lines().empty());
        EXPECT_EQ(read.scene->GetEntityCount(), 0);
        EXPECT_TRUE(read.document.nodes.empty());
    }

    // Three earned cars open; the dialog shows the last, and OK keeps only it.
    ui::Application app;
    UiTestDriver driver(app);
    // Three earned cars are read in order; pressing OK with no edits still rebuilds the list from
    // the shown box, leaving only "Car2".
    WorldMissionRead read(RushEndRecord(3));
    ASSERT_FALSE(read.failed);
    auto* node = read.Get<krEditRushEndGame>(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(CarNames(node->earnedCars), (std::vector<std::string>{"Car0", "Car1", "Car2"}));
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            EXPECT_EQ(EndBoxText(d, 1121), "Car2");
            EXPECT_EQ(EndBoxText(d, 1100), "1");
            driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_TRUE(node->ShowSettings(ui::kNoWindow));
    EXPECT_EQ(CarNames(node->earnedCars), (std::vector<std::string>{"Car2"}));
}

TEST(krEditGameEndNodes, PlayerNamesAboveAsciiComeBackAsTheMissionKeepsThem)
{
    mission::DumpBuilder dump;
    // StringLength writes the length 3 followed by the raw bytes; two flag bytes and aiName 0
    // complete the record.
    dump.Header(kEndVersion, 1).NewObject(0, krRushCreatePlayer::ClassId).StringLength(3, "\xE9\x80Z");
    dump.Int8(1).Int8(1).Int32(0).BasePart(0);
    WorldMissionRead read(dump.Bytes());
    ASSERT_FALSE(read.failed);
    auto* node = read.Get<krEditRushCreatePlayer>(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name.View(), u"\uFFE9\uFF80Z");
    // Resaving must reproduce the dump exactly, so reading the name and writing it back gives the
    // same bytes.
    EXPECT_EQ(read.Save(), dump.Bytes());
}

TEST(krEditGameEndNodes, TheDemosRushPlayersOpenWithTheirNamesAndARenameReachesTheGame)
{
    ConsoleCapture console;
    // Any console line fails the test, so the demo must read without a single warning.
    WorldMissionRead read(mission::DemoMPMission());
    for (const auto& line : console.Lines())
        ADD_FAILURE() << krString(line).ToUtf8();
    ASSERT_FALSE(read.failed);
    const std::vector<krEditRushCreatePlayer*> players = read.All<krEditRushCreatePlayer>();
    ASSERT_EQ(read.All<krEditRushStart>().size(), 1u);
    const krEditRushStart& start = *read.All<krEditRushStart>()[0];
    ASSERT_GE(players.size(), 4u);
    // Each player has one subject entry on the start.
    ASSERT_EQ(start.subjects.size(), players.size());
    EXPECT_FALSE(start.links.empty());
    // Each player fills its car node, which the start races.
    for (size_t i = 0; i < players.size(); ++i)
        EXPECT_EQ(players[i]->links, (std::vector<int32_t>{start.subjects[i]})) << i;

    ui::Application app;
    UiTestDriver driver(app);
    std::vector<std::string> shown;
    for (krEditRushCreatePlayer* player : players)
    {
        EXPECT_EQ(EndLines(*player), (std::vector<std::u16string>{u"", u""}));
        EXPECT_EQ(player->links.size(), 1u) << "each player's car node";
        EXPECT_TRUE(player->unconditionalLinks);
        // Only the second dialog renames its player to "Rival" and presses OK; every other dialog
        // cancels, and the size of shown serves as the counter.
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                shown.push_back(EndBoxText(d, 1097));
                if (shown.size() == 2) driver.SetControlText(d, 1097, "Rival");
                driver.ClickControl(d, shown.size() == 2 ? ui::kIdOk : ui::kIdCancel);
            });
        // Shown first: the dialog adds to `shown`, and the operands of a check have no order.
        const bool accepted = player->ShowSettings(ui::kNoWindow);
        EXPECT_EQ(accepted, shown.size() == 2);
    }
    ASSERT_EQ(shown.size(), players.size());
    // The first four players appear in file order as "Player 1", "Player 2", "Player 3" and "AI
    // 1".
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"Player 1", "Player 2", "Player 3", "AI 1"}));

    // The renamed player is what the game reads.
    MissionRig game;
    // The resaved mission is loaded by the game; names are collected from the players linked
    // directly from the first root.
    const std::vector<int32_t> roots = game.Load(read.Save(), 1, ModeKinds());
    ASSERT_FALSE(roots.empty());
    auto* root = game.Get<krTrigger>(roots[0]);
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (const int32_t id : root->links)
        if (auto* readPlayer = game.Get<krRushCreatePlayer>(id)) names.push_back(readPlayer->name.ToUtf8());
    EXPECT_EQ(names.size(), players.size());
    // The one rename reached the game: the second player, formerly "Player 2", now reads as
    // "Rival", and no "Player 2" is left.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Rival"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Player 2"), 0);

    // The one-player demo names its AI players from "AI 1" on.
    WorldMissionRead single(mission::DemoMission());
    ASSERT_FALSE(single.failed);
    std::vector<std::u16string> singleNames;
    for (const krEditRushCreatePlayer* player : single.All<krEditRushCreatePlayer>())
        singleNames.emplace_back(player->name.View());
    ASSERT_GE(singleNames.size(), 2u);
    EXPECT_EQ(singleNames[0], u"Player 1");
    EXPECT_EQ(singleNames[1], u"AI 1");
}

} // namespace
