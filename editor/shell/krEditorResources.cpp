/*
 * Menus, accelerators, toolbar, status bar and the mission document template of the editor are
 * built as plain values for the ui layer. The main frame's resources take the short main menu; the
 * mission template carries the fuller mission menu, so the two menus share their View and Help
 * popups through helpers. Menu items, keys and toolbar buttons name the same command ids, so one
 * command handler answers all three.
 */
#include "editor/shell/krEditorResources.h"

#include "editor/CChildFrame.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/CRelationalEditorView.h"
#include "platform/ui/UiTypes.h"

namespace
{

using ui::MenuCommand;
using ui::MenuPopup;
using ui::MenuSeparator;

// Built greyed, so the recent-file slot shows but cannot be chosen.
ui::MenuItem RecentFile()
{
    ui::MenuItem item = MenuCommand("Recent File", editor_res::kIdRecentFile);
    item.grayed = true;
    return item;
}

// Shared by both menus so the toolbar and status bar toggles match.
ui::MenuItem ViewMenu()
{
    return MenuPopup("&View", {MenuCommand("&Toolbar", ui::kIdViewToolBar),
                               MenuCommand("&Status Bar", ui::kIdViewStatusBar)});
}

ui::MenuItem HelpMenu()
{
    return MenuPopup("&Help", {MenuCommand("&About RelationalEditor...", ui::kIdAppAbout)});
}

// Fills one accelerator: the key, its modifier flags and the command it sends.
ui::Accelerator Key(uint32_t key, bool control, bool shift, bool alt, uint32_t command)
{
    ui::Accelerator accelerator;
    accelerator.key = key;
    accelerator.control = control;
    accelerator.shift = shift;
    accelerator.alt = alt;
    accelerator.command = command;
    return accelerator;
}

} // namespace

ui::Menu EditorMainMenu()
{
    return {MenuPopup("&File", {MenuCommand("&New\tCtrl+N", ui::kIdFileNew),
                                MenuCommand("&Open...\tCtrl+O", ui::kIdFileOpen), MenuSeparator(),
                                MenuCommand("P&rint Setup...", ui::kIdFilePrintSetup), MenuSeparator(),
                                RecentFile(), MenuSeparator(), MenuCommand("E&xit", ui::kIdAppExit)}),
            ViewMenu(), HelpMenu()};
}

ui::Menu EditorMissionMenu()
{
    return {MenuPopup("&File", {MenuCommand("&New\tCtrl+N", ui::kIdFileNew),
                                MenuCommand("&Open...\tCtrl+O", ui::kIdFileOpen),
                                MenuCommand("&Save\tCtrl+S", ui::kIdFileSave),
                                MenuCommand("Save &As...", ui::kIdFileSaveAs), MenuSeparator(),
                                MenuCommand("&Print...\tCtrl+P", ui::kIdFilePrint),
                                MenuCommand("Print Pre&view", ui::kIdFilePrintPreview),
                                MenuCommand("P&rint Setup...", ui::kIdFilePrintSetup), MenuSeparator(),
                                RecentFile(), MenuSeparator(), MenuCommand("E&xit", ui::kIdAppExit)}),
            MenuPopup("&Edit", {MenuCommand("&Undo\tCtrl+Z", ui::kIdEditUndo), MenuSeparator(),
                                MenuCommand("Cu&t\tCtrl+X", ui::kIdEditCut),
                                MenuCommand("&Copy\tCtrl+C", ui::kIdEditCopy),
                                MenuCommand("&Paste\tCtrl+V", ui::kIdEditPaste)}),
            ViewMenu(),
            MenuPopup("Misc", {MenuCommand("Car Settings", editor_res::kIdCarSettings),
                               MenuCommand("Character Settings", editor_res::kIdCharacterSettings),
                               MenuCommand("Lighting Settings", editor_res::kIdLightingSettings)}),
            MenuPopup("&Window", {MenuCommand("&New Window", ui::kIdWindowNew),
                                  MenuCommand("&Cascade", ui::kIdWindowCascade),
                                  MenuCommand("&Tile", ui::kIdWindowTileHorz),
                                  MenuCommand("&Arrange Icons", ui::kIdWindowArrange)}),
            HelpMenu()};
}

std::vector<ui::Accelerator> EditorAccelerators()
{
    // Counts on the function keys' codes running in order from F1, so F1 plus 5 is F6.
    constexpr uint32_t kF6 = ui::kVkF1 + 5;
    // Several commands have two keys: copy on Ctrl+C and Ctrl+Insert, cut on Ctrl+X and
    // Shift+Delete, paste on Ctrl+V and Shift+Insert, undo on Ctrl+Z and Alt+Backspace; Ctrl+R
    // runs the mission, which has no menu item, and F6 with or without Shift moves between panes.
    return {
        Key('C', true, false, false, ui::kIdEditCopy),
        Key(ui::kVkInsert, true, false, false, ui::kIdEditCopy),
        Key(ui::kVkDelete, false, true, false, ui::kIdEditCut),
        Key('X', true, false, false, ui::kIdEditCut),
        Key('V', true, false, false, ui::kIdEditPaste),
        Key(ui::kVkInsert, false, true, false, ui::kIdEditPaste),
        Key(ui::kVkBack, false, false, true, ui::kIdEditUndo),
        Key('Z', true, false, false, ui::kIdEditUndo),
        Key('N', true, false, false, ui::kIdFileNew),
        Key('O', true, false, false, ui::kIdFileOpen),
        Key('R', true, false, false, editor_res::kIdRunMission),
        Key('S', true, false, false, ui::kIdFileSave),
        Key(kF6, false, false, false, ui::kIdNextPane),
        Key(kF6, false, true, false, ui::kIdPrevPane),
    };
}

ui::ToolBar EditorToolBar()
{
    // kIdSeparator entries split the buttons into groups; running the mission and running the
    // selection each have a button.
    return {ui::kIdFileNew,
            ui::kIdFileOpen,
            ui::kIdFileSave,
            ui::kIdSeparator,
            ui::kIdEditCut,
            ui::kIdEditCopy,
            ui::kIdEditPaste,
            ui::kIdSeparator,
            editor_res::kIdRunMission,
            ui::kIdSeparator,
            editor_res::kIdRunSelection,
            ui::kIdAppAbout};
}

ui::StatusBar EditorIndicators()
{
    return {ui::kIdSeparator, ui::kIdIndicatorCaps, ui::kIdIndicatorNum, ui::kIdIndicatorScroll};
}

// The main frame's title, menu and key table; it holds no document, so its menu lacks the Save,
// Edit and Misc items.
ui::FrameResources EditorFrameResources()
{
    ui::FrameResources resources;
    resources.title = "RelationalEditor";
    resources.menu = EditorMainMenu();
    resources.accelerators = EditorAccelerators();
    return resources;
}

std::unique_ptr<ui::DocTemplate> MakeMissionDocTemplate()
{
    ui::DocTemplateInfo info;
    info.resource = editor_res::kMissionTemplate;
    // The description fields are separated by newlines, and each mission file shares the .krScript
    // extension given here.
    info.docString = "\nMission\nMission\nMission files (*.krScript)\n.krScript\naaaa\nMission files\n";
    info.menu = EditorMissionMenu();
    // Makers the template keeps for its three parts: each mission gets its own document, child
    // frame and view from them.
    info.makeDocument = [] { return std::make_unique<CRelationalEditorDoc>(); };
    info.makeFrame = []() -> ui::ChildFrame* { return new CChildFrame; };
    info.makeView = []() -> ui::View* { return new CRelationalEditorView; };
    return std::make_unique<ui::DocTemplate>(std::move(info));
}
