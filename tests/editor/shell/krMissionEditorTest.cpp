// The editor application beside the game: what it opens first, its main
// frame, the idle pass's frames, volume and wake-up message, and the missions
// dropped on the game's window while its loop runs.
#include "editor/shell/krMissionEditor.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditorGame.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/krEditorEngine.h"
#include "editor/shell/krEditorResources.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krFastLightDialog.h"
#include "game/base/krRunningGame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "tests/editor/shell/krMissionEditorRig.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Tests set path to choose which mission the game reports to the editor.
class MissionGame : public krNoRunningGame
{
public:
    krString GetMissionPath() const override { return path; }
    krString path;
};

// The application with the scripted user and files in memory.
struct EditorRig : krMissionEditorRig
{
    // Base members are built first, so the editor exists before these files do; each test calls
    // InitInstance afterwards.
    MemoryFileSystem files;

    explicit EditorRig(std::vector<std::string> arguments = {}) : krMissionEditorRig(std::move(arguments)) {}

    // A new mission saved where the tests open it.
    void PutMission(const std::string& path)
    {
        CRelationalEditorDoc saved;
        // The document lives on the stack, so it must not delete itself.
        saved.autoDelete = false;
        // An ASSERT that fails here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(saved.OnNewDocument());
        ASSERT_TRUE(saved.SaveMission(path));
    }

    // Every message waiting for the window, taken.
    int32_t TakePosted(ui::WindowId window, uint32_t message)
    {
        int32_t count = 0;
        // Drains the whole queue, so messages for other windows or of other kinds are dropped
        // without being counted. A second call sees only what was posted since the first.
        while (const std::optional<ui::Message> posted = editor->GetQueue().Take())
            count += posted->window == window && posted->message == message ? 1 : 0;
        return count;
    }
};

TEST(krMissionEditor, WithoutAGameItOpensANewMissionOrTheMissionFileNamedAmongTheGamesArguments)
{
    {
        // No argument names a saved mission, so the editor starts with a new mission titled
        // Mission1 and shows its main frame.
        EditorRig rig({"ForcePath=1", "Server.cfg"});
        ASSERT_TRUE(rig.editor->InitInstance());
        ASSERT_EQ(rig.Documents().size(), 1u);
        EXPECT_EQ(rig.Documents()[0]->GetTitle(), "Mission1");
        EXPECT_TRUE(rig.editor->GetMainWindow()->IsVisible());
    }
    {
        EditorRig rig({"ForcePath=1", "Scripts\\Race.krScript"});
        // Saved after the rig exists but before InitInstance, which then opens it from the
        // arguments.
        rig.PutMission("Scripts\\Race.krScript");
        ASSERT_TRUE(rig.editor->InitInstance());
        ASSERT_EQ(rig.Documents().size(), 1u);
        EXPECT_EQ(rig.Documents()[0]->GetPathName(), "Scripts\\Race.krScript");
    }
    {
        // A named mission that cannot be read makes InitInstance fail, and no document is left
        // open.
        EditorRig rig({"Scripts\\Missing.krScript"});
        EXPECT_FALSE(rig.editor->InitInstance());
        EXPECT_TRUE(rig.Documents().empty());
    }
}

TEST(krMissionEditor, WithAGameItOpensTheGamesMissionAndIgnoresTheArguments)
{
    // Other.krScript is never saved; the mission the game reports is the one that opens.
    EditorRig rig({"Scripts\\Other.krScript"});
    rig.PutMission("Scripts\\Race.krScript");
    MissionGame game;
    game.path = krString(u"Scripts\\Race.krScript");
    SetCurrentGameLayer(&game);
    ASSERT_TRUE(rig.editor->InitInstance());
    ASSERT_EQ(rig.Documents().size(), 1u);
    EXPECT_EQ(rig.Documents()[0]->GetPathName(), "Scripts\\Race.krScript");

    // A game started without a mission file opens nothing, and the editor still runs.
    EditorRig bare;
    // The same game object now reports a default krString path; InitInstance still succeeds but
    // opens no document.
    game.path = krString();
    SetCurrentGameLayer(&game);
    EXPECT_TRUE(bare.editor->InitInstance());
    EXPECT_TRUE(bare.Documents().empty());
}

TEST(krMissionEditor, TheMainFrameCarriesTheToolBarTheKeyIndicatorsAndTheMenuOfWhatIsActive)
{
    EditorRig rig;
    ASSERT_TRUE(rig.editor->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(rig.editor->GetMainWindow());
    ASSERT_NE(frame, nullptr);
    // rfind from position 0 tests whether the title starts with the name; more text may follow it.
    EXPECT_EQ(frame->GetText().rfind("RelationalEditor", 0), 0u);
    EXPECT_EQ(frame->GetToolBar(),
              (ui::ToolBar{0xE100, 0xE101, 0xE103, 0, 0xE123, 0xE122, 0xE125, 0, 32823, 0, 32824, 0xE140}));
    std::vector<std::string> panes;
    for (const uint32_t id : frame->GetIndicators())
        panes.push_back(ui::IndicatorText(id));
    EXPECT_EQ(panes, (std::vector<std::string>{"", "CAP", "NUM", "SCRL"}));
    EXPECT_EQ(ui::PromptToolTip(frame->GetPrompt(ui::kIdFilePrint)), "Run");
    // Every button of the tool bar has a caption, the test runs too.
    EXPECT_EQ(ui::PromptToolTip(frame->GetPrompt(32823)), "Test run");
    EXPECT_EQ(ui::PromptToolTip(frame->GetPrompt(32824)), "Test run selection");
    EXPECT_EQ(ui::FindAccelerator(frame->GetAccelerators(), 'R', true, false, false), 32823u);
    EXPECT_EQ(ui::FindAccelerator(frame->GetAccelerators(), ui::kVkF1 + 5, false, true, false),
              ui::kIdPrevPane);

    // The mission's menu while its window is active, the frame's own once none is open.
    ASSERT_EQ(frame->GetCurrentMenu().size(), 6u);
    EXPECT_EQ(frame->GetCurrentMenu()[3].text, "Misc");
    rig.editor->CloseAllDocuments();
    ASSERT_EQ(frame->GetCurrentMenu().size(), 3u);
    EXPECT_EQ(frame->GetCurrentMenu()[0].items.back().command, ui::kIdAppExit);

    const ui::FileRequest request = rig.editor->GetDocTemplates()[0]->GetFileRequest();
    EXPECT_EQ(request.filterName, "Mission files (*.krScript)");
    EXPECT_EQ(request.defaultExtension, ".krScript");
}

TEST(krMissionEditor, PrintPreviewShowsThePagesPrintSendsAndIsDisabledWithoutAMission)
{
    // CUPS is pointed at a socket path that does not exist, and the default-printer variables are
    // cleared, so the print command finds no printer.
    setenv("CUPS_SERVER", "/nonexistent/ruvex/cups.sock", 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    EditorRig rig;
    ASSERT_TRUE(rig.editor->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(rig.editor->GetMainWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetActiveChild(), nullptr);
    ui::View* view = frame->GetActiveChild()->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ui::QueryRoute(frame->GetCommandRoute(), ui::kIdFilePrintPreview).enabled);

    // The command is handled, but it ends in one message box instead of a print.
    ASSERT_TRUE(rig.driver->Command(ui::kIdFilePrint));
    ASSERT_EQ(rig.driver->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(rig.driver->GetMessageBoxes()[0].text, "No printer is available.");
    // Closed at once: the command returns and the editor takes the next one.
    ASSERT_TRUE(rig.driver->Command(ui::kIdFilePrintPreview));
    ASSERT_EQ(rig.driver->GetPrintPreviews().size(), 1u);
    const ui::PrintPreviewRequest& preview = rig.driver->GetPrintPreviews()[0];
    // Each page the view draws for printing is rendered at the preview's width and compared, pixel
    // for pixel, with the matching page of the preview.
    const std::vector<ui::PrintPage> printed = view->DrawPrintPages();
    ASSERT_EQ(preview.pages.size(), printed.size());
    for (size_t i = 0; i < printed.size(); ++i)
    {
        const ui::PageImage page = ui::RenderPrintPage(printed[i], ui::kPreviewPageWidth);
        EXPECT_EQ(preview.pages[i].width, page.width);
        EXPECT_EQ(preview.pages[i].height, page.height);
        EXPECT_TRUE(preview.pages[i].pixels == page.pixels) << "page " << i;
    }
    EXPECT_EQ(preview.owner, view->Id());
    EXPECT_EQ(rig.driver->GetMessageBoxes().size(), 1u) << "the preview prints nothing";
    // A second preview is recorded as well, so the first one left nothing that blocks another.
    ASSERT_TRUE(rig.driver->Command(ui::kIdFilePrintPreview));
    EXPECT_EQ(rig.driver->GetPrintPreviews().size(), 2u);

    rig.editor->CloseAllDocuments();
    // With every document closed, preview is disabled, the command is refused and no further
    // preview is recorded.
    EXPECT_FALSE(ui::QueryRoute(frame->GetCommandRoute(), ui::kIdFilePrintPreview).enabled);
    EXPECT_FALSE(rig.driver->Command(ui::kIdFilePrintPreview));
    EXPECT_EQ(rig.driver->GetPrintPreviews().size(), 2u);
    unsetenv("CUPS_SERVER");
}

TEST(krMissionEditor, AnIdlePassRunsAFrameOnlyWhileAWindowOfTheGameIsInFront)
{
    EditorRig rig;
    ASSERT_TRUE(rig.editor->InitInstance());
    ASSERT_EQ(EditorGameWindows().size(), 1u);
    const ui::WindowId game = EditorGameWindows()[0];
    const ui::WindowId editorFrame = rig.editor->GetMainWindow()->Id();
    // Drops the wake-up messages already waiting, so each case below counts only the one posted by
    // its own idle pass.
    rig.TakePosted(game, ui::kWmUser);

    struct Case
    {
        const char* what;
        ui::WindowId foreground;
        int32_t frames;
        float volume;
        int32_t restarts;
    };
    ui::Window toolWindow;
    ASSERT_TRUE(toolWindow.CreateWindow({}));
    // A window whose id is in the game-window list counts as the game's, as the third case checks.
    EditorGameWindows().push_back(toolWindow.Id());
    // With a game window in front, the pass runs one frame at full volume. Otherwise it runs no
    // frame, sets the volume to 0 and restarts the frame timer once. In every case the pass
    // returns true and posts one kWmUser to the first game window.
    for (const Case c : {Case{"game window", game, 1, 1.0f, 0}, Case{"editor frame", editorFrame, 0, 0.0f, 1},
                         Case{"tool window of the game", toolWindow.Id(), 1, 1.0f, 0},
                         Case{"another program", ui::kNoWindow, 0, 0.0f, 1}})
    {
        // The record keeps adding up across passes, so each case starts from zero.
        rig.engine.frames = rig.engine.timerRestarts = 0;
        rig.engine.volumes.clear();
        rig.driver->SetForeground(c.foreground);
        EXPECT_TRUE(rig.editor->OnIdle(0)) << c.what;
        EXPECT_EQ(rig.engine.frames, c.frames) << c.what;
        EXPECT_EQ(rig.engine.volumes, std::vector<float>{c.volume}) << c.what;
        EXPECT_EQ(rig.engine.timerRestarts, c.restarts) << c.what;
        EXPECT_EQ(rig.TakePosted(game, ui::kWmUser), 1) << c.what;
    }
    toolWindow.DestroyWindow();

    // After exit the pass quits the loop and runs no frame.
    rig.engine.running = false;
    rig.driver->SetForeground(game);
    rig.editor->OnIdle(1);
    EXPECT_EQ(rig.engine.frames, 0);
    EXPECT_TRUE(rig.editor->IsQuitting());
    EXPECT_EQ(rig.editor->GetExitCode(), 0);
}

// A light tool window lets the game run while it is in front, and its colour
// chooser opens over the engine window.
TEST(krMissionEditor, ALightWindowInFrontKeepsTheGameRunning)
{
    EditorRig rig;
    ASSERT_TRUE(rig.editor->InitInstance());
    const ui::WindowId game = EditorGameWindows().at(0);
    krEditFastLight light;
    std::vector<krEditNode*> pending{&light};
    // Opening the settings adds the dialog to the game-window list after the engine's window, as
    // the next check shows.
    light.OpenSettings(ui::kNoWindow, pending);
    ASSERT_NE(light.attachedDialog, nullptr);
    const ui::WindowId window = light.attachedDialog->Id();
    EXPECT_EQ(EditorGameWindows(), (std::vector<ui::WindowId>{game, window}));
    rig.engine.frames = 0;
    rig.driver->SetForeground(window);
    // One frame runs because the dialog's id is in the game-window list.
    rig.editor->OnIdle(0);
    EXPECT_EQ(rig.engine.frames, 1);

    // The colour chooser is scripted to close without a colour.
    rig.driver->AnswerColor(std::nullopt);
    // Clicking control 1154 asks for a colour once, and the request is owned by the game window,
    // not by the dialog.
    rig.driver->ClickControl(*light.attachedDialog, 1154);
    ASSERT_EQ(rig.driver->GetColorRequests().size(), 1u);
    EXPECT_EQ(rig.driver->GetColorRequests()[0].owner, game);
    // Clicking control 1081 closes the dialog: the light forgets it, and its id leaves the
    // game-window list.
    rig.driver->ClickControl(*light.attachedDialog, 1081);
    EXPECT_EQ(light.attachedDialog, nullptr);
    EXPECT_EQ(EditorGameWindows(), std::vector<ui::WindowId>{game});
}

TEST(krMissionEditor, WithoutAGameWindowItIdlesAsTheFrameworkOrEndsTheProgramThroughItsShutdown)
{
    EditorRig rig;
    // With a null window handle, InitInstance registers no game window.
    rig.engine.window = false;
    ASSERT_TRUE(rig.editor->InitInstance());
    EXPECT_TRUE(EditorGameWindows().empty());
    // Without a game window the pass runs no frame and ends nothing; it returns true for count 0
    // and false for count 1.
    EXPECT_TRUE(rig.editor->OnIdle(0));
    EXPECT_FALSE(rig.editor->OnIdle(1));
    EXPECT_EQ(rig.engine.frames, 0);
    EXPECT_TRUE(rig.engine.endings.empty());

    rig.editor->CloseAllDocuments();
    rig.editor->GetMainWindow()->DestroyWindow();
    // Once the main frame is gone, the pass returns false, asks the engine once to end the program
    // with status 255 and sets the editor quitting.
    EXPECT_FALSE(rig.editor->OnIdle(0));
    EXPECT_EQ(rig.engine.endings, std::vector<int32_t>{255});
    EXPECT_TRUE(rig.editor->IsQuitting());
}

TEST(krMissionEditor, ADroppedMissionOpensOnlyWhileTheEditorsLoopRuns)
{
    EditorRig rig;
    rig.PutMission("Scripts\\Dropped.krScript");
    const krString dropped(u"Scripts\\Dropped.krScript");
    EXPECT_EQ(OpenInMissionEditor(dropped), 0) << "before the loop";
    ASSERT_TRUE(rig.editor->InitInstance());
    // Even after InitInstance the drop is refused, returning 0, while Run has not started.
    EXPECT_EQ(OpenInMissionEditor(dropped), 0) << "the loop not yet running";

    int32_t opened = -1;
    // The drop happens inside a frame, while Run's loop is running. Stopping the engine then lets
    // the next idle pass quit the loop.
    rig.engine.duringFrame = [&]
    {
        opened = OpenInMissionEditor(dropped);
        rig.engine.running = false;
    };
    // A game window is put in front so the idle pass runs the frame that drops the mission.
    rig.driver->SetForeground(EditorGameWindows()[0]);
    EXPECT_EQ(rig.editor->Run(), 0);
    EXPECT_EQ(opened, 1);
    // The new mission from InitInstance comes first, and the dropped one is added after it.
    ASSERT_EQ(rig.Documents().size(), 2u);
    EXPECT_EQ(rig.Documents()[1]->GetPathName(), "Scripts\\Dropped.krScript");
    EXPECT_EQ(OpenInMissionEditor(dropped), 0) << "after the loop";
}

TEST(krMissionEditor, WithoutAWindowOfItsOwnTheGameRunsWhileItsWindowIsInFront)
{
    // Built without the rig: a scripted window system and a backend maker that makes nothing leave
    // the editor without a window of its own.
    EditorGameWindows().clear();
    os::ScriptedWindowSystem system;
    os::WindowSystem* before = os::SetWindowSystem(&system);
    SetEditorBackendMaker([](const void*) { return nullptr; });
    EngineRecord engine;
    MemoryFileSystem files;
    {
        // Scoped so the editor is destroyed before the maker and the window system are restored
        // below.
        krMissionEditor editor(std::make_unique<FakeEditorEngine>(engine));
        editor.MakeCurrent();
        ASSERT_TRUE(editor.InitInstance());
        for (const bool inFront : {true, false})
        {
            // The foreground is set to the same address GetWindowHandle returns, cast to the
            // window system's type.
            system.SetForegroundWindow(inFront ? reinterpret_cast<os::Window*>(&engine.windowObject)
                                               : nullptr);
            engine.frames = 0;
            editor.OnIdle(0);
            EXPECT_EQ(engine.frames, inFront ? 1 : 0);
        }
        // engine is declared after system, so it is destroyed first; clearing the foreground
        // leaves the system holding no pointer into it.
        system.SetForegroundWindow(nullptr);
    }
    // Restores the global maker and window system for later tests.
    SetEditorBackendMaker(nullptr);
    os::SetWindowSystem(before);
}

} // namespace
