#include "editor/shell/CMainFrame.h"

#include "editor/shell/krEditorResources.h"

CMainFrame::CMainFrame()
{
    // Print... runs the mission here.
    SetPrompt(ui::kIdFilePrint, "Run the active script\nRun");
    // The tool bar's test runs are known by these captions.
    SetPrompt(editor_res::kIdRunMission, "Save the mission beside itself and race it in the game\nTest run");
    SetPrompt(editor_res::kIdRunSelection, "Race the selected nodes alone in the game\nTest run selection");
}

int32_t CMainFrame::OnCreate()
{
    if (ui::FrameWindow::OnCreate() == -1) return -1;
    if (!LoadToolBar(EditorToolBar())) return -1;
    if (!SetIndicators(EditorIndicators())) return -1;
    return 0;
}
