// Documents, frames and views: the order they are made in, opening that fails,
// activation, command routing with its enable states, accelerators, saving
// with the file chooser and the recent files, closing.
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// There is one command for each target in the routing chain, plus one that three targets share,
// one nobody handles, and one handled but disabled by its update.
constexpr uint32_t kCmdView = 40001;
constexpr uint32_t kCmdDocument = 40002;
constexpr uint32_t kCmdChild = 40003;
constexpr uint32_t kCmdMain = 40004;
constexpr uint32_t kCmdApp = 40005;
constexpr uint32_t kCmdShared = 40006;
constexpr uint32_t kCmdNobody = 40007;
constexpr uint32_t kCmdDisabled = 40008;

// All logging classes append here. Editor clears it, and tests clear it again before each step
// they check.
std::vector<std::string> events;

void Log(const std::string& event)
{
    events.push_back(event);
}

// Opening reads no file: it succeeds for every path except "Missing.krScript". Saving logs the
// path and then defers to the base.
class LoggedDocument : public ui::Document
{
public:
    LoggedDocument()
    {
        Log("document");
        AddCommand(kCmdDocument, [] { Log("document command"); });
    }
    ~LoggedDocument() override { Log("document deleted"); }
    bool OnNewDocument() override
    {
        Log("new document");
        return ui::Document::OnNewDocument();
    }
    bool OnOpenDocument(const std::string& path) override
    {
        Log("open " + path);
        return path != "Missing.krScript";
    }
    bool OnSaveDocument(const std::string& path) override
    {
        Log("save " + path);
        return ui::Document::OnSaveDocument(path);
    }
};

class LoggedFrame : public ui::ChildFrame
{
public:
    LoggedFrame()
    {
        Log("frame");
        // The child frame alone handles kCmdChild, so that command works only while a frame is
        // open.
        AddCommand(kCmdChild, [] { Log("child command"); });
    }

protected:
    int32_t OnCreate() override
    {
        Log("frame created");
        return ui::ChildFrame::OnCreate();
    }
};

// Each view takes the next number from made, so the activation logs tell views apart. Editor
// resets made to 0, which makes the first view number 1.
class LoggedView : public ui::ScrollView
{
public:
    LoggedView() : number_(++made)
    {
        Log("view");
        AddCommand(kCmdView, [] { Log("view command"); });
        AddCommand(kCmdShared, [] { Log("shared by the view"); });
        // kCmdDisabled has a handler, but its update always marks it disabled, and the routing
        // test shows the handler never runs.
        AddCommand(kCmdDisabled, [] { Log("disabled command ran"); });
        AddUpdate(kCmdDisabled, [](uint32_t, ui::CommandState& state) { state.enabled = false; });
    }
    ~LoggedView() override { Log("view deleted"); }

    void OnInitialUpdate() override { Log("initial update"); }
    void OnActivateView(bool activate, ui::View*, ui::View*) override
    {
        Log((activate ? "activate " : "deactivate ") + std::to_string(number_));
    }

    static inline int32_t made = 0;

protected:
    // The log tells whether the document was attached before creation; the expected sequences show
    // it already is. Returning 0 lets creation go on.
    int32_t OnCreate() override
    {
        Log(GetDocument() ? "view created in its document" : "view created alone");
        return 0;
    }
    // Keys that no accelerator takes arrive here; 'N' logs as 78.
    void OnKeyDown(uint32_t key, uint32_t, uint32_t) override { Log("key " + std::to_string(key)); }

private:
    const int32_t number_;
};

// The main frame shares kCmdShared with the view and the application; the view, being earlier in
// the route, wins.
class MainFrame : public ui::FrameWindow
{
public:
    MainFrame()
    {
        AddCommand(kCmdMain, [] { Log("main command"); });
        AddCommand(kCmdShared, [] { Log("shared by the main frame"); });
    }
};

// This is the template's own menu, which the main frame shows while one of the template's
// documents is active.
const ui::Menu kMissionMenu = {ui::MenuPopup("&File", {ui::MenuCommand("&Save\tCtrl+S", ui::kIdFileSave)})};

// An application with a main frame and the mission template, as an editor sets it up.
struct Editor
{
    // app comes first because driver is built from it. main is a raw pointer that the destructor
    // destroys through DestroyWindow.
    ui::Application app;
    UiTestDriver driver{app};
    MainFrame* main = new MainFrame;
    FileTestFolder folder;

    Editor()
    {
        // The log and the view counter are globals, reset here so each test starts alike.
        events.clear();
        LoggedView::made = 0;
        app.SetProfileFolder(folder.Root().string());
        // Four recent files are kept; the save test reads the file back with the same capacity.
        app.LoadStdProfileSettings(4);
        app.AddCommand(kCmdApp, [] { Log("app command"); });
        app.AddCommand(kCmdShared, [] { Log("shared by the application"); });
        // The first flag is Ctrl, as the accelerator test shows: Ctrl+N makes a new document.
        // Delete with no modifiers runs kCmdView.
        const std::vector<ui::Accelerator> accelerators = {
            {'N', true, false, false, ui::kIdFileNew},
            {ui::kVkDelete, false, false, false, kCmdView},
        };
        EXPECT_TRUE(
            main->LoadFrame({"Editor", {ui::MenuPopup("&File", {})}, accelerators}, ui::kWsOverlappedWindow));
        app.SetMainWindow(main);
        ui::DocTemplateInfo info;
        info.resource = 129;
        // The fields are separated by newlines. The tests show new documents titled Mission1, the
        // chooser's pattern "*.krScript", and ".krScript" added to saved names.
        info.docString = "\nMission\nMission\nMission files (*.krScript)\n.krScript\naaaa\nMission files\n";
        info.menu = kMissionMenu;
        info.makeDocument = [] { return std::make_unique<LoggedDocument>(); };
        // The document is handed over as a unique_ptr, while frames and views come as raw
        // pointers; the logs show views deleted as their frames close.
        info.makeFrame = [] { return new LoggedFrame; };
        info.makeView = [] { return new LoggedView; };
        app.AddDocTemplate(std::make_unique<ui::DocTemplate>(std::move(info)));
    }
    ~Editor()
    {
        // Closing the main frame clears the application's main window and destroys the frame, so
        // the frame is destroyed here only if it is still set.
        if (app.GetMainWindow()) main->DestroyWindow();
    }

    ui::DocTemplate& Template() { return *app.GetDocTemplates().front(); }
    // This needs an active child frame with an active view. makeView makes only LoggedView, which
    // the cast relies on.
    LoggedView& ActiveView() { return static_cast<LoggedView&>(*main->GetActiveChild()->GetActiveView()); }
};

// The document exists before its frame, and the view is created already attached to it. Only then
// does OnNewDocument run, followed by the view's initial update and its activation.
TEST(UiDocView, ANewDocumentIsMadeBeforeItsFrameWhoseViewJoinsItBeforeTheDocumentStarts)
{
    Editor editor;
    ASSERT_TRUE(editor.driver.Command(ui::kIdFileNew));
    EXPECT_EQ(events, (std::vector<std::string>{"document", "frame", "frame created", "view",
                                                "view created in its document", "new document",
                                                "initial update", "activate 1"}));
    ui::Document& document = *editor.Template().GetDocuments().front();
    // The title is the template's name followed by a running number.
    EXPECT_EQ(document.GetTitle(), "Mission1");
    EXPECT_EQ(document.GetViews().size(), 1u);
    // The active document's template decides the menu.
    EXPECT_EQ(editor.main->GetCurrentMenu().front().items.front().command, ui::kIdFileSave);
}

TEST(UiDocView, AFileThatCannotBeReadTakesItsFrameAndDocumentWithIt)
{
    Editor editor;
    // The frame and view are made before the open fails. The failure deletes the document before
    // its view, leaves no frame, and records no recent file.
    EXPECT_EQ(editor.app.OpenDocumentFile("Missing.krScript"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"document", "frame", "frame created", "view",
                                                "view created in its document", "open Missing.krScript",
                                                "document deleted", "view deleted"}));
    EXPECT_TRUE(editor.main->GetChildFrames().empty());
    EXPECT_TRUE(editor.Template().GetDocuments().empty());
    EXPECT_TRUE(editor.app.GetRecentFiles().GetEntries().empty());

    // The title is the part after the last backslash, and the path as given becomes the first
    // recent file.
    ui::Document* opened = editor.app.OpenDocumentFile("Missions\\Race.krScript");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "Race.krScript");
    EXPECT_EQ(editor.app.GetRecentFiles().GetEntries(),
              (std::vector<std::string>{"Missions\\Race.krScript"}));
    // Opening it again shows the open document.
    EXPECT_EQ(editor.app.OpenDocumentFile("Missions\\Race.krScript"), opened);
    EXPECT_EQ(editor.Template().GetDocuments().size(), 1u);
}

TEST(UiDocView, ASecondWindowOnADocumentIsActivatedLastAndClosingTheLastFrameClosesTheDocument)
{
    Editor editor;
    editor.driver.Command(ui::kIdFileNew);
    events.clear();
    // A new window on the same document makes a frame and a view, but no document and no
    // new-document call. View 1 is deactivated before view 2 activates.
    ASSERT_TRUE(editor.driver.Command(ui::kIdWindowNew));
    EXPECT_EQ(events,
              (std::vector<std::string>{"frame", "frame created", "view", "view created in its document",
                                        "initial update", "deactivate 1", "activate 2"}));
    ui::Document& document = *editor.Template().GetDocuments().front();
    EXPECT_EQ(document.GetViews().size(), 2u);

    events.clear();
    // Closing the active frame first activates view 1 and then deletes view 2; the document stays
    // while a view remains.
    editor.main->GetActiveChild()->SendMessage(ui::kWmClose);
    EXPECT_EQ(events, (std::vector<std::string>{"activate 1", "view deleted"}));
    events.clear();
    // Closing the last frame takes the document with it.
    editor.main->GetActiveChild()->SendMessage(ui::kWmClose);
    EXPECT_EQ(events, (std::vector<std::string>{"view deleted", "document deleted"}));
    EXPECT_EQ(editor.main->GetActiveChild(), nullptr);
}

// Commands are tried on the view, document, child frame, main frame and application in turn, and
// the first target that handles one takes it.
TEST(UiDocView, CommandsGoToTheFirstTargetThatKnowsThemAndAreDisabledWhereNoneDoes)
{
    Editor editor;
    struct Case
    {
        uint32_t command;
        bool enabledAlone; // before any document is open
        const char* ranWithDocument;
    };
    const Case cases[] = {
        {kCmdView, false, "view command"},   {kCmdDocument, false, "document command"},
        {kCmdChild, false, "child command"}, {kCmdMain, true, "main command"},
        {kCmdApp, true, "app command"},      {kCmdShared, true, "shared by the view"},
        {kCmdNobody, false, nullptr},        {kCmdDisabled, false, nullptr},
        {ui::kIdEditUndo, false, nullptr},
    };
    // With no document open, only the main frame's and the application's commands are enabled, and
    // the recent-file entry is disabled while the list is empty.
    for (const Case& c : cases)
        EXPECT_EQ(editor.app.GetCommandState(c.command).enabled, c.enabledAlone) << c.command;
    EXPECT_FALSE(editor.app.GetCommandState(ui::kIdFileMruFirst).enabled);
    editor.driver.Command(ui::kIdFileNew);
    for (const Case& c : cases)
    {
        events.clear();
        // Command returns true only when a handler ran, and the shared command runs on the view
        // alone.
        EXPECT_EQ(editor.driver.Command(c.command), c.ranWithDocument != nullptr) << c.command;
        EXPECT_EQ(events, c.ranWithDocument ? std::vector<std::string>{c.ranWithDocument}
                                            : std::vector<std::string>{})
            << c.command;
    }
    // The toolbar's toggle shows its state as a check mark.
    editor.main->LoadToolBar({ui::kIdFileNew});
    EXPECT_EQ(editor.app.GetCommandState(ui::kIdViewToolBar).checked, 1);
    editor.driver.Command(ui::kIdViewToolBar);
    EXPECT_EQ(editor.app.GetCommandState(ui::kIdViewToolBar).checked, 0);
}

TEST(UiDocView, AnAcceleratorTakesItsKeyOnlyWithItsModifiers)
{
    Editor editor;
    editor.driver.Command(ui::kIdFileNew);
    LoggedView& view = editor.ActiveView();
    events.clear();
    // Without Ctrl the key passes the accelerator and reaches the view as key 78, making no
    // document.
    editor.driver.Key(view, 'N');
    EXPECT_EQ(events, (std::vector<std::string>{"key 78"}));
    EXPECT_EQ(editor.Template().GetDocuments().size(), 1u);
    editor.driver.HoldKey(ui::kVkControl, true);
    editor.driver.Key(view, 'N');
    editor.driver.HoldKey(ui::kVkControl, false);
    EXPECT_EQ(editor.Template().GetDocuments().size(), 2u);
    events.clear();
    // The active view is looked up again because the view of the Ctrl+N document is now active.
    editor.driver.Key(editor.ActiveView(), ui::kVkDelete);
    EXPECT_EQ(events, (std::vector<std::string>{"view command"}));
}

TEST(UiDocView, SaveAsTakesASafeNameFromTheChooserAndKeepsItAmongTheRecentFiles)
{
    Editor editor;
    editor.driver.Command(ui::kIdFileNew);
    // Three chooser answers are used in order: a name climbing out with "..", a cancelled chooser,
    // and a name to which the extension is added. Only the last one saves.
    editor.driver.AnswerFile("../Outside");
    editor.driver.AnswerFile(std::nullopt);
    editor.driver.AnswerFile("Missions\\Race");
    events.clear();
    for (int i = 0; i < 3; ++i)
        editor.driver.Command(ui::kIdFileSaveAs);
    EXPECT_EQ(events, (std::vector<std::string>{"save Missions\\Race.krScript"}));
    ASSERT_EQ(editor.driver.GetFileRequests().size(), 3u);
    EXPECT_TRUE(editor.driver.GetFileRequests().back().save);
    EXPECT_EQ(editor.driver.GetFileRequests().back().pattern, "*.krScript");
    // The recent list is read back from the profile folder, which shows it was stored.
    ui::RecentFiles stored;
    stored.SetCapacity(4);
    stored.Load(editor.folder.Path("Recent files.txt"));
    EXPECT_EQ(stored.GetEntries(), (std::vector<std::string>{"Missions\\Race.krScript"}));
    EXPECT_TRUE(editor.app.GetCommandState(ui::kIdFileMruFirst).enabled);
}

TEST(UiDocView, ClosingAModifiedDocumentAsksAndClosingTheMainFrameEndsTheApplication)
{
    Editor editor;
    editor.driver.Command(ui::kIdFileNew);
    editor.Template().GetDocuments().front()->SetModifiedFlag();
    // Cancel keeps everything open. No then closes without saving, ends the application with exit
    // code 0 and deletes the document.
    editor.driver.AnswerMessageBox(ui::kIdCancel);
    editor.main->SendMessage(ui::kWmClose);
    ASSERT_EQ(editor.driver.GetMessageBoxes().size(), 1u);
    // The question names the document by its title.
    EXPECT_EQ(editor.driver.GetMessageBoxes()[0].text, "Save changes to Mission1?");
    EXPECT_FALSE(editor.app.IsQuitting());
    editor.driver.AnswerMessageBox(ui::kIdNo);
    editor.main->SendMessage(ui::kWmClose);
    EXPECT_TRUE(editor.app.IsQuitting());
    EXPECT_EQ(editor.app.GetExitCode(), 0);
    EXPECT_EQ(editor.app.GetMainWindow(), nullptr);
    EXPECT_TRUE(editor.Template().GetDocuments().empty());
}

} // namespace
