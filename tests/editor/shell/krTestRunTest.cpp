// The editor's test runs: where the temporary mission goes for a document
// with a folder, without one and never saved; what the selection run writes;
// the level start the game is asked for; nothing at all without a game.
#include "editor/shell/krTestRun.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/krEditorGame.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorResources.h"
#include "game/base/krGameMission.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// One StartLevel call, as recorded.
struct LevelStart
{
    std::u16string path;
    bool restart, rename, rebuild;
};

// Records every level start, copying the mission path out of the krString.
class RecordingGame : public krGameMission
{
public:
    krGameOptions* GetGameOptions() const override { return nullptr; }
    void StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild) override
    {
        starts.push_back({std::u16string(missionPath.View()), restart, rename, rebuild});
    }
    std::vector<LevelStart> starts;
};

// Reads the four bytes at offsets 15 to 18 as a little-endian count, so bytes 02 00 00 00 give 2.
// A dump shorter than 19 bytes fails the expectation and gives -1.
int32_t RootCount(const std::string& dump)
{
    EXPECT_GE(dump.size(), 19u);
    if (dump.size() < 19) return -1;
    return int32_t(uint8_t(dump[15]) | uint8_t(dump[16]) << 8 | uint8_t(dump[17]) << 16 |
                   uint8_t(dump[18]) << 24);
}

TEST(krTestRun, TheTemporaryPathFollowsTheDocumentsFolderAndNeverARoot)
{
    struct Case
    {
        const char* document;
        const char* temporary;
    };
    // The document's folder keeps its trailing backslash, and a second backslash comes before
    // Temp.krScript. So Scripts\Race1.krScript gives Scripts, two backslashes, then Temp.krScript.
    // An empty path, a bare name or a name right after a leading backslash gives plain
    // Temp.krScript.
    for (const Case c : {Case{"Scripts\\Race1.krScript", "Scripts\\\\Temp.krScript"},
                         Case{"Missions\\Tour\\Race1.krScript", "Missions\\Tour\\\\Temp.krScript"},
                         Case{"", "Temp.krScript"}, Case{"Race1.krScript", "Temp.krScript"},
                         Case{"\\Race1.krScript", "Temp.krScript"}})
        EXPECT_EQ(TestRunPath(c.document), c.temporary) << c.document;
}

TEST(krTestRun, TheWholeMissionIsSavedWithItsCopyThenTheLevelRestartsFromIt)
{
    struct Case
    {
        const char* document;
        const char16_t* written;
    };
    for (const Case c : {Case{"Scripts\\Race1.krScript", u"Scripts\\\\Temp.krScript"},
                         Case{"", u"Temp.krScript"}, Case{"Race1.krScript", u"Temp.krScript"}})
    {
        // A fresh file system for each case, so Has sees only this case's writes.
        MemoryFileSystem files;
        CRelationalEditorDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        document.SetPathName(c.document, false);
        krEditDummyTrigger& linked = AddRelayTo(document, {300, 100, 450, 169});
        document.root->AddLink(linked, krLinkKind::Normal);
        RecordingGame game;
        TestRunMission(&game, document);
        const std::u16string written = c.written;
        // The whole-mission run writes the dump and a second file whose name has WII added. It
        // then asks for one level start with all three flags set.
        ASSERT_TRUE(files.Has(written)) << c.document;
        EXPECT_TRUE(files.Has(written + u"WII"));
        EXPECT_EQ(RootCount(files.Get(written)), 1);
        ASSERT_EQ(game.starts.size(), 1u);
        EXPECT_EQ(game.starts[0].path, written);
        EXPECT_TRUE(game.starts[0].restart && game.starts[0].rename && game.starts[0].rebuild);
    }
}

TEST(krTestRun, TheSelectionRunWritesTheSelectedNodesAsRootsWithoutACopy)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    document.SetPathName("Scripts\\Race1.krScript", false);
    krEditDummyTrigger& first = AddRelayTo(document, {300, 100, 450, 169});
    krEditDummyTrigger& second = AddRelayTo(document, {500, 100, 650, 169});
    RecordingGame game;

    // The second relay is passed first; the left edge of 500 read back below shows that the dump
    // keeps the selection's order.
    TestRunSelection(&game, document, {&second, &first});
    // The selection run writes at the top level, whatever the document's folder is, and writes no
    // WII copy.
    ASSERT_TRUE(files.Has(u"Temp.krScript"));
    EXPECT_FALSE(files.Has(u"Temp.krScriptWII"));
    EXPECT_FALSE(files.Has(u"Scripts\\\\Temp.krScript"));
    EXPECT_EQ(RootCount(files.Get(u"Temp.krScript")), 2);
    krNetScene read;
    const std::string bytes = files.Get(u"Temp.krScript");
    // Reading the dump back through the palette gives its root entity ids in the order they were
    // written.
    const std::vector<int32_t> roots =
        ReadThroughPalette(read, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(dynamic_cast<krEditNode*>(read.GetEntity(roots[0]))->GetRect().left, 500) << "selection order";

    // An empty selection is passed on as a dump without a root.
    TestRunSelection(&game, document, {});
    EXPECT_EQ(RootCount(files.Get(u"Temp.krScript")), 0);
    // Both runs asked for a start from Temp.krScript with restart set; the other two flags are not
    // checked here.
    ASSERT_EQ(game.starts.size(), 2u);
    for (const LevelStart& start : game.starts)
    {
        EXPECT_EQ(start.path, u"Temp.krScript");
        EXPECT_TRUE(start.restart);
    }
}

TEST(krTestRun, WithoutAGameNeitherCommandWritesAFile)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    document.SetPathName("Scripts\\Race1.krScript", false);
    // With a null game, both runs do nothing, not even write a file.
    TestRunMission(nullptr, document);
    TestRunSelection(nullptr, document, {document.root});

    // The view's commands 32823 and 32824 with no game running.
    CToolPaletteDlg::The().MarkCreated();
    CRelationalEditorView view;
    // The document lives on the stack, so it must not delete itself when its view is removed.
    document.autoDelete = false;
    document.AddView(view);
    view.selection.document = &document;
    view.selection.nodes.push_back(document.root);
    // Both commands report themselves handled even with no game running, yet no file appears.
    EXPECT_TRUE(view.RunCommand(editor_res::kIdRunMission));
    EXPECT_TRUE(view.RunCommand(editor_res::kIdRunSelection));
    document.RemoveView(view);
    EXPECT_FALSE(files.Has(u"Scripts\\\\Temp.krScript"));
    EXPECT_FALSE(files.Has(u"Temp.krScript"));
}

// The view's commands with the editor's game running.
struct RunningGameStarts : TestRunningGame
{
    void StartLevel(const krString& missionPath, bool restart, bool, bool) override
    {
        starts.push_back({std::u16string(missionPath.View()), restart, true, true});
    }
    std::vector<LevelStart> starts;
};

TEST(krTestRun, TheViewsCommandsStartTheRunningGamesLevel)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    document.SetPathName("Scripts\\Race1.krScript", false);
    krEditDummyTrigger& relay = AddRelayTo(document, {300, 100, 450, 169});
    CToolPaletteDlg::The().MarkCreated();
    CRelationalEditorView view;
    document.autoDelete = false;
    document.AddView(view);
    view.selection.document = &document;
    view.selection.nodes.push_back(&relay);
    RunningGameStarts game;
    // The game is made current only for the two commands and cleared before any check, so no later
    // test sees this local game.
    SetCurrentGameLayer(&game);
    EXPECT_TRUE(view.RunCommand(editor_res::kIdRunMission));
    EXPECT_TRUE(view.RunCommand(editor_res::kIdRunSelection));
    SetCurrentGameLayer(nullptr);
    document.RemoveView(view);
    EXPECT_TRUE(files.Has(u"Scripts\\\\Temp.krScript"));
    EXPECT_TRUE(files.Has(u"Scripts\\\\Temp.krScriptWII"));
    // The selection run's single relay gives one root in the top-level file.
    EXPECT_EQ(RootCount(files.Get(u"Temp.krScript")), 1);
    ASSERT_EQ(game.starts.size(), 2u);
    // The mission run starts first, from the file in the document's folder; the selection run
    // follows, from the top-level file.
    EXPECT_EQ(game.starts[0].path, u"Scripts\\\\Temp.krScript");
    EXPECT_EQ(game.starts[1].path, u"Temp.krScript");
}

} // namespace
