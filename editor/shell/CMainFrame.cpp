#include "editor/shell/CMainFrame.h"

#include "editor/shell/krEditorResources.h"

CMainFrame::CMainFrame()
{
    // Print... runs the mission here.
    SetPrompt(ui::kIdFilePrint, "Run the active script\nRun");
}

int32_t CMainFrame::OnCreate()
{
    if (ui::FrameWindow::OnCreate() == -1) return -1;
    if (!LoadToolBar(EditorToolBar())) return -1;
    if (!SetIndicators(EditorIndicators())) return -1;
    return 0;
}
