// The traffic's nodes: their identity, their lines and colours after
// construction, a read and an accepted dialog, the "Spawn Traffic" and
// "Traffic Manager" dialogs as the user answers them, their copies, and the
// missions the editor saves and the game's writer makes, read both ways.
#include "editor/world/krEditTrafficNodes.h"
#include "editor/krEditNodeFactory.h"
#include "editor/world/krEditCreateChopper.h"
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

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

const int32_t kVersion = krSerializeSave::kDataVersion;

std::u16string_view FirstLine(const krEditTriggerNode& node)
{
    return node.textLines.lines[0].View();
}

// Reads a control's text as the dialog shows it. Used inside AnswerModal callbacks, before the
// test types anything, to capture the values the dialog was filled with.
std::string ShownText(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

// Returns the check state of a checkbox control. After OK the node stores any set flag as 1, so a
// stored 7 is shown checked but saved back as 1.
int32_t ShownCheck(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetCheck();
}

// The editor classes report the runtime name, id and trigger ancestry. They do not report an id
// computed from their own editor name.
TEST(krEditTrafficNodes, EachAnswersAsItsRuntimeKindAndStartsWithItsLine)
{
    const krEditSpawnTraffic traffic;
    const krEditSpawnPedestrians pedestrians;
    const krEditTrafficManager manager;
    // Holds each node under both of its bases, so one loop can test the editor side (lines, size,
    // colours, link kinds) and the runtime side (name, id, kind).
    struct Row
    {
        const krEditTriggerNode& node;
        const krMessageReceiver& receiver;
        std::u16string_view name;
        int32_t id;
        std::u16string_view line;
    };
    const Row rows[] = {
        {traffic, traffic, u"krEditSpawnTraffic", 1566501895, u"Count = 64"},
        {pedestrians, pedestrians, u"krEditSpawnPedestrians", 1914099234, u"Count = 64"},
        {manager, manager, u"krEditTrafficManager", 1116744410, u""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        EXPECT_EQ(row.receiver.GetClassName().View(), row.name);
        EXPECT_EQ(row.receiver.GetClassId(), row.id);
        EXPECT_TRUE(row.receiver.IsKindOf(row.id));
        EXPECT_TRUE(row.receiver.IsKindOf(krTrigger::ClassId));
        // The id from ComputeClassId on the editor name is not a kind the node claims. The class
        // id it answers to is the one listed in the row.
        EXPECT_FALSE(row.receiver.IsKindOf(ComputeClassId(std::string(row.name.begin(), row.name.end()))));
        ASSERT_EQ(row.node.textLines.GetCount(), 1);
        EXPECT_EQ(FirstLine(row.node), row.line);
        // Height 37 matches one text line. The world node test shows 53 for two lines and 69 for
        // three, so each line adds 16.
        EXPECT_EQ(row.node.GetSize().cy, 37);
        EXPECT_EQ(row.node.GetFillColor(), 0x00FF9B9Bu);
        EXPECT_EQ(row.node.GetSelectedFillColor(), 0x00FF9B00u);
        EXPECT_TRUE(row.node.SupportsLinkKind(krLinkKind::Normal));
        // Only Normal links are accepted. The three spawner and manager kinds register no Target,
        // Subject or Alternate storage.
        for (const int32_t kind : {krLinkKind::Target, krLinkKind::Subject, krLinkKind::Alternate})
            EXPECT_FALSE(row.node.SupportsLinkKind(kind));
    }
    // The runtime defaults, which the editor sets none of.
    EXPECT_EQ(traffic.parameters.spawnIn, 1500.0f);
    EXPECT_EQ(pedestrians.parameters.spawnIn, 3000.0f);
    EXPECT_EQ(pedestrians.parameters.removeDistance, 3500.0f);
}

// Cancel leaves the node and its colour untouched. OK stores every field, recomputes the line and
// resets the fill colour.
TEST(krEditTrafficNodes, TheTrafficDialogShowsEveryValueAndOnlyOkKeepsTheChanges)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditSpawnTraffic node;
    std::vector<std::string> shown;
    // Queues a scripted answer for the next modal dialog. It records what was shown, edits count,
    // spawnIn and type, toggles two checkboxes, then presses the given button. ShowSettings must
    // be called after it so the dialog exists.
    const auto answer = [&](int32_t button)
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 284);
                EXPECT_EQ(d.GetText(), "Spawn Traffic");
                // Controls 1100–1103 hold spawnIn, spawnOut, removeDistance and count, and 1033
                // holds type. This is confirmed by the defaults shown (1500, 1000, 2000, 64, 0)
                // and by the fields that change after OK.
                shown = {ShownText(d, 1100), ShownText(d, 1101), ShownText(d, 1102), ShownText(d, 1103),
                         ShownText(d, 1033)};
                // Checkboxes 1034, 1036 and 1037 map to fullStart, instantEmpty and lights.
                // Clicking 1034 and 1037 turns fullStart from 1 to 0 and lights from 1 to 0.
                for (const int32_t id : {1034, 1036, 1037})
                    shown.push_back(std::to_string(ShownCheck(d, id)));
                driver.SetControlText(d, 1100, "-5.5");
                driver.SetControlText(d, 1103, "10");
                driver.SetControlText(d, 1033, "-3");
                driver.ClickControl(d, 1034);
                driver.ClickControl(d, 1037);
                driver.ClickControl(d, button);
            });
    };
    // Zeroing the colour first makes the effect of the dialog visible. Only OK restores the world
    // colour.
    node.SetFillColor(0);
    answer(ui::kIdCancel);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // The eight entries are five texts and three checks, all captured while the dialog was open.
    // They are identical to the values a fresh node starts with.
    EXPECT_EQ(shown, (std::vector<std::string>{"1500", "1000", "2000", "64", "0", "1", "1", "1"}));
    EXPECT_EQ(node.parameters.count, 64);
    EXPECT_EQ(node.lights, 1);
    EXPECT_EQ(FirstLine(node), u"Count = 64");
    EXPECT_EQ(node.GetFillColor(), 0u) << "Cancel changes nothing";

    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // A negative distance is accepted as typed. Here -5.5 is stored as is.
    EXPECT_EQ(node.parameters.spawnIn, -5.5f) << "no range check";
    EXPECT_EQ(node.parameters.count, 10);
    EXPECT_EQ(node.parameters.type, -3);
    // fullStart went from 1 to 0 and lights from 1 to 0, because each box was clicked once.
    // instantEmpty was not clicked and stays 1.
    EXPECT_EQ(node.parameters.fullStart, 0);
    EXPECT_EQ(node.parameters.instantEmpty, 1);
    EXPECT_EQ(node.lights, 0);
    EXPECT_EQ(FirstLine(node), u"Count = 10");
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // Opened again, the box shows the cleared flag; set flags are stored as 1.
    node.parameters.instantEmpty = 7;
    // Second OK: a stored 7 shows checked and is written back as 1. The two toggled boxes flip
    // back, so fullStart and lights return to 1.
    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown[5], "0");
    EXPECT_EQ(shown[6], "1");
    EXPECT_EQ(shown[7], "0");
    EXPECT_EQ(node.parameters.fullStart, 1);
    EXPECT_EQ(node.parameters.instantEmpty, 1);
    EXPECT_EQ(node.lights, 1);
}

// The pedestrian dialog shares the spawner controls but shows lights unchecked. A click on 1037
// does not reach any stored field.
TEST(krEditTrafficNodes, ThePedestrianDialogLeavesLightsClearAndIgnoresIt)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditSpawnPedestrians node;
    int32_t lightsShown = -1;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // Captured before the click below, so it is the initial state of the lights box.
            lightsShown = ShownCheck(d, 1037);
            EXPECT_EQ(ShownText(d, 1100), "3000");
            EXPECT_EQ(ShownText(d, 1102), "3500");
            driver.ClickControl(d, 1037);
            driver.ClickControl(d, 1036);
            driver.SetControlText(d, 1103, "-1");
            driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // The node exposes no lights field, so only the shown state is checked here. instantEmpty ends
    // at 0 after the click on 1036.
    EXPECT_EQ(lightsShown, 0);
    EXPECT_EQ(node.parameters.instantEmpty, 0);
    // A negative count is stored without a range check, and the line repeats it verbatim.
    EXPECT_EQ(node.parameters.count, -1);
    EXPECT_EQ(FirstLine(node), u"Count = -1");
}

// An unparsable count blocks OK: the dialog stays open, one message box appears and no field is
// written. This includes the valid 7 already typed into spawnOut.
TEST(krEditTrafficNodes, ANumberThatDoesNotParseKeepsTheDialogOpenAndNothingIsTaken)
{
    // Non-numeric text, one past the int32 maximum, and an empty field are each rejected.
    for (const char* typed : {"abc", "2147483648", ""})
    {
        SCOPED_TRACE(typed);
        ui::Application app;
        UiTestDriver driver(app);
        krEditSpawnTraffic node;
        bool stayedOpen = false;
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                driver.SetControlText(d, 1101, "7");
                driver.SetControlText(d, 1103, typed);
                driver.ClickControl(d, ui::kIdOk);
                // HasEnded is read right after OK. Cancel is pressed next so that ShowSettings
                // returns.
                stayedOpen = !d.HasEnded();
                driver.ClickControl(d, ui::kIdCancel);
            });
        EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(driver.GetMessageBoxes().size(), 1u);
        // spawnOut keeps its default of 1000 even though its own field held a valid value. Nothing
        // is copied until every field parses.
        EXPECT_EQ(node.parameters.spawnOut, 1000.0f);
        EXPECT_EQ(node.parameters.count, 64);
    }
}

// The manager's dialog has no editable fields. OK returns true and restores the fill colour, while
// Cancel returns false and leaves it at 0. Neither button touches the rect, the links or the empty
// line.
TEST(krEditTrafficNodes, TheManagersDialogEditsNothingAndOkGivesTheColoursAgain)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditTrafficManager node;
    node.SetRect({1, 2, 151, 39});
    node.links = {5};
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        node.SetFillColor(0);
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 323);
                EXPECT_EQ(d.GetText(), "Traffic Manager");
                driver.ClickControl(d, button);
            });
        EXPECT_EQ(node.ShowSettings(ui::kNoWindow), button == ui::kIdOk);
        EXPECT_EQ(node.GetFillColor(), button == ui::kIdOk ? 0x00FF9B9Bu : 0u);
        EXPECT_EQ(node.GetRect(), (ui::Rect{1, 2, 151, 39}));
        EXPECT_EQ(node.links, (std::vector<int32_t>{5}));
        EXPECT_TRUE(node.textLines.lines[0].IsEmpty());
    }
}

// Cloning copies parameters, links, rect and context. It clears runtime bookkeeping: listeners,
// spawned and active.
TEST(krEditTrafficNodes, CopiesKeepTheParametersAndLinksButNoRunningState)
{
    MissionRig rig;
    krEditSpawnTraffic* traffic = rig.Add<krEditSpawnTraffic>();
    krEditSpawnPedestrians* pedestrians = rig.Add<krEditSpawnPedestrians>();
    krEditTrafficManager* manager = rig.Add<krEditTrafficManager>();
    traffic->parameters.count = 5;
    traffic->listeners = {pedestrians->GetEntityId()};
    // A Normal link goes into links, which the copy must keep.
    traffic->AddLink(*manager, krLinkKind::Normal);
    pedestrians->parameters.count = 6;
    // spawned and active are set by hand so that the clone can be shown to drop them.
    pedestrians->spawned = {traffic->GetEntityId()};
    pedestrians->active = 1;
    manager->links = {traffic->GetEntityId()};
    manager->SetRect({3, 4, 153, 41});

    const krEditNodeFactoryOf<krEditSpawnTraffic> trafficKind;
    const krEditNodeFactoryOf<krEditSpawnPedestrians> pedestrianKind;
    const krEditNodeFactoryOf<krEditTrafficManager> managerKind;
    auto* trafficCopy = dynamic_cast<krEditSpawnTraffic*>(trafficKind.Clone(*traffic));
    auto* pedestrianCopy = dynamic_cast<krEditSpawnPedestrians*>(pedestrianKind.Clone(*pedestrians));
    auto* managerCopy = dynamic_cast<krEditTrafficManager*>(managerKind.Clone(*manager));
    ASSERT_TRUE(trafficCopy && pedestrianCopy && managerCopy);
    EXPECT_EQ(trafficCopy->parameters.count, 5);
    EXPECT_EQ(trafficCopy->links, traffic->links);
    EXPECT_TRUE(trafficCopy->listeners.empty());
    EXPECT_EQ(pedestrianCopy->parameters.count, 6);
    EXPECT_TRUE(pedestrianCopy->spawned.empty());
    EXPECT_EQ(pedestrianCopy->active, 0);
    EXPECT_EQ(managerCopy->links, manager->links);
    EXPECT_EQ(managerCopy->GetRect(), manager->GetRect());
    EXPECT_EQ(managerCopy->context, manager->context);
    // The copy's lines come from the source, and the source was never refreshed after count was
    // set to 5. So they still read the default "Count = 64".
    EXPECT_EQ(FirstLine(*trafficCopy), u"Count = 64") << "the copy's lines are the source's";

    // Copies in the scene, then every node destroyed: nothing is freed twice.
    for (krEditNode* copy : std::initializer_list<krEditNode*>{trafficCopy, pedestrianCopy, managerCopy})
        rig.scene.AddEntity(std::unique_ptr<krMessageReceiver>(copy->GetTrigger()));
    const int32_t copyId = pedestrianCopy->GetEntityId();
    // Deleting the copy and then its source, each with the flag set, still leaves the traffic
    // entity that the source listed in spawned.
    krScene::DeleteEntityById(&rig.scene, copyId, true);
    krScene::DeleteEntityById(&rig.scene, pedestrians->GetEntityId(), true);
    EXPECT_NE(rig.scene.GetEntity(traffic->GetEntityId()), nullptr) << "the copy owned no pedestrians";
}

// The editor writes runtime records. The game reads them back as its own classes, and the editor
// reads them as nodes whose save is byte-identical.
TEST(krEditTrafficNodes, AnEditorSaveIsAGameMissionAndReadsBackTheSame)
{
    MissionRig editor;
    krEditSpawnTraffic* traffic = editor.Add<krEditSpawnTraffic>();
    krEditSpawnPedestrians* pedestrians = editor.Add<krEditSpawnPedestrians>();
    krEditTrafficManager* manager = editor.Add<krEditTrafficManager>();
    // Field order is references, spawnIn, spawnOut, removeDistance, count, two flags, then
    // instantEmpty. The readbacks below confirm removeDistance 2500, count 12 and, for
    // pedestrians, instantEmpty 0.
    traffic->parameters = {{}, 900.0f, 400.0f, 2500.0f, 12, 1, 0, 1};
    traffic->lights = 0;
    traffic->SetRect({10, 20, 160, 57});
    traffic->AddLink(*pedestrians, krLinkKind::Normal);
    traffic->AddLink(*manager, krLinkKind::Normal);
    pedestrians->parameters = {{}, 100.0f, 200.0f, 300.0f, 7, 2, 1, 0};
    // Only the traffic node is passed as a root. The pedestrians and manager reach the save
    // through its Normal links.
    const std::vector<uint8_t> saved = editor.Save({traffic->GetEntityId()});

    // The game reads its own kinds.
    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved);
    auto* read = game.Get<krSpawnTraffic>(roots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassName().View(), u"krSpawnTraffic");
    EXPECT_EQ(read->parameters.removeDistance, 2500.0f);
    EXPECT_EQ(read->parameters.count, 12);
    EXPECT_EQ(read->lights, 0);
    // editorRect keeps the box coordinates, and index 2 is the right edge of {10, 20, 160, 57}.
    EXPECT_EQ(read->editorRect[2], 160);
    ASSERT_EQ(read->links.size(), 2u);
    // The links are listed in AddLink order, so index 0 is the pedestrians node and index 1 is the
    // manager.
    auto* readPedestrians = game.Get<krSpawnPedestrians>(read->links[0]);
    ASSERT_NE(readPedestrians, nullptr);
    EXPECT_EQ(readPedestrians->parameters.count, 7);
    EXPECT_EQ(readPedestrians->parameters.instantEmpty, 0);
    EXPECT_NE(game.Get<krTrafficManager>(read->links[1]), nullptr);

    // The editor reads its nodes back, with their lines, and saves the same bytes.
    WorldMissionRead again(saved);
    ASSERT_FALSE(again.failed);
    auto* edited = again.Get<krEditSpawnTraffic>(0);
    ASSERT_NE(edited, nullptr);
    // The editor rebuilds each line from the stored count rather than saving the text.
    EXPECT_EQ(FirstLine(*edited), u"Count = 12");
    EXPECT_EQ(edited->GetFillColor(), 0x00FF9B9Bu);
    ASSERT_EQ(again.All<krEditSpawnPedestrians>().size(), 1u);
    EXPECT_EQ(FirstLine(*again.All<krEditSpawnPedestrians>()[0]), u"Count = 7");
    EXPECT_EQ(again.All<krEditTrafficManager>().size(), 1u);
    EXPECT_EQ(again.document.nodes.size(), 3u);
    // Re-saving the read document must reproduce the original bytes exactly.
    EXPECT_EQ(again.Save(), saved);
}

// Records from the game's writer at versions 69, 70 and the current version all load. Lights
// changes meaning at 70, and only the current version is required to save back unchanged.
TEST(krEditTrafficNodes, DumpsOfTheGamesWriterOpenWithTheirLinesAndKeepTheirValues)
{
    for (const bool traffic : {true, false})
        for (const int32_t version : {69, 70, kVersion})
        {
            SCOPED_TRACE(std::to_string(version) + (traffic ? " traffic" : " pedestrians"));
            mission::DumpBuilder dump;
            dump.Header(version, 1)
                .NewObject(0, traffic ? krSpawnTraffic::ClassId : krSpawnPedestrians::ClassId);
            // SpawnerRecord writes a spawner record with two references. BasePart(0) then adds the
            // trigger base part.
            mission::SpawnerRecord(dump, version, traffic, 2, 1).BasePart(0);
            WorldMissionRead read(dump.Bytes());
            ASSERT_FALSE(read.failed);
            ASSERT_EQ(read.document.nodes.size(), 1u);
            auto* node = dynamic_cast<krEditTriggerNode*>(read.document.nodes[0]);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(FirstLine(*node), u"Count = 12");
            EXPECT_EQ(node->GetSelectedFillColor(), 0x00FF9B00u);
            // The stored distances survive a load (an older traffic record keeps Lights on).
            const krSpawnerParameters& parameters = traffic ? read.Get<krEditSpawnTraffic>(0)->parameters
                                                            : read.Get<krEditSpawnPedestrians>(0)->parameters;
            EXPECT_EQ(parameters.spawnIn, 900.0f);
            EXPECT_EQ(parameters.spawnOut, 400.0f);
            EXPECT_EQ(parameters.removeDistance, 2500.0f);
            EXPECT_EQ(parameters.references.size(), 2u);
            if (traffic)
            {
                // From version 70 the record holds lights. Older traffic records lack it, so the
                // node keeps its default of 1.
                EXPECT_EQ(read.Get<krEditSpawnTraffic>(0)->lights, version >= 70 ? 0 : 1);
            }
            if (version == kVersion)
            {
                // Older versions are upgraded on save, so only current-version dumps can match
                // byte for byte.
                EXPECT_EQ(read.Save(), dump.Bytes());
            }
        }
}

TEST(krEditTrafficNodes, TextBytesAboveAsciiShowAndSaveAsTheyCame)
{
    mission::DumpBuilder dump;
    // Four text bytes, three of them above 0x7F, are read as four UTF-16 units and saved back
    // unchanged.
    dump.Header(kVersion, 1).NewObject(0, krCreateChopper::ClassId).StringLength(4, "\xFF\xFF\x80H");
    // The values that follow only need to be well formed for a chopper record. None of them is
    // checked below.
    dump.Int32(7).Float(500.0f).Float(1000.0f);
    for (const float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        dump.Float(value);
    dump.Int32(10).Int32(20).Int32(30).Int32(9).BasePart(0);
    WorldMissionRead read(dump.Bytes());
    ASSERT_FALSE(read.failed);
    auto* node = read.Get<krEditCreateChopper>(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(FirstLine(*node).size(), 4u);
    // Only the length and the final ASCII unit are checked. The first three units are not tested.
    EXPECT_EQ(FirstLine(*node).back(), u'H');
    EXPECT_EQ(read.Save(), dump.Bytes());
}

TEST(krEditTrafficNodes, TheDemoMissionOpensWithItsSpawnersCounts)
{
    // Any console output while the demo mission is read counts as a failure, so a successful load
    // must print nothing.
    ConsoleCapture console;
    WorldMissionRead read(mission::DemoMission());
    for (const auto& line : console.Lines())
        ADD_FAILURE() << krString(line).ToUtf8();
    ASSERT_FALSE(read.failed);
    const std::vector<krEditSpawnTraffic*> traffic = read.All<krEditSpawnTraffic>();
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(FirstLine(*traffic[0]), u"Count = 24");
    EXPECT_EQ(read.All<krEditSpawnPedestrians>().size(), 1u);
    EXPECT_EQ(read.All<krEditTrafficManager>().size(), 1u);
}

// Each malformed record makes the read fail. Every failure prints a console line and leaves no
// entity in the scene and no node in the document.
TEST(krEditTrafficNodes, HostileRecordsGiveALineAndNoNode)
{
    const auto spawner = [](int32_t referenceCount)
    {
        mission::DumpBuilder dump;
        dump.Header(kVersion, 1).NewObject(0, krSpawnTraffic::ClassId);
        return mission::SpawnerRecord(dump, kVersion, true, referenceCount).BasePart(0).Bytes();
    };
    // A valid record with no references, used as the base for the truncated cases.
    const std::vector<uint8_t> whole = spawner(0);
    struct Case
    {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    // Oversized and negative counts, and cuts at two positions, must all be rejected before the
    // read runs past the end of the data.
    const Case cases[] = {
        {"a reference count beyond the bytes left", spawner(0x7FFFFFFF)},
        {"a negative reference count", spawner(-1)},
        {"a record cut after the class id", mission::Cut(whole, 28)},
        {"a record cut before its last byte", mission::Cut(whole, whole.size() - 1)},
        {"a manager's link count beyond the bytes left", mission::DumpBuilder()
                                                             .Header(kVersion, 1)
                                                             .NewObject(0, krTrafficManager::ClassId)
                                                             .BasePart(1000000)
                                                             .Bytes()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        const WorldMissionRead read(c.bytes);
        EXPECT_TRUE(read.failed);
        EXPECT_FALSE(console.Lines().empty());
        // Entities created before the fault are removed again, so the scene's count is 0.
        EXPECT_EQ(read.scene->GetEntityCount(), 0);
        EXPECT_TRUE(read.document.nodes.empty());
    }
}

} // namespace
