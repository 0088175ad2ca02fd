#pragma once
// The editor's windows without a game: the main frame and a new mission in
// its child frame, played by the scripted user. Points given to the view are
// client points, and at the zoom of 100 the rig sets they are graph points.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <vector>

struct krEditorWindowsRig
{
    ui::Application app;
    UiTestDriver driver{app};
    CMainFrame* frame = new CMainFrame;

    krEditorWindowsRig()
    {
        krEditorCopyBuffer::The().Clear();
        SkipNextSelectClick = false;
        app.AddDocTemplate(MakeMissionDocTemplate());
        EXPECT_TRUE(frame->LoadFrame(EditorFrameResources(), ui::kWsOverlappedWindow));
        app.SetMainWindow(frame);
        app.OnFileNew();
        Tool(1);
        View().SetZoom(100);
    }
    ~krEditorWindowsRig()
    {
        krEditorCopyBuffer::The().Clear();
        app.CloseAllDocuments();
        frame->DestroyWindow();
        CToolPaletteDlg& palette = CToolPaletteDlg::The();
        if (palette.IsCreated() && &palette.GetApplication() == &app) palette.ForgetWindow();
        CToolPaletteDlg::The().SetCurrentTool(1);
    }

    std::vector<CRelationalEditorDoc*> Documents() const
    {
        std::vector<CRelationalEditorDoc*> documents;
        for (ui::Document* document : app.GetDocTemplates().front()->GetDocuments())
            documents.push_back(dynamic_cast<CRelationalEditorDoc*>(document));
        return documents;
    }
    CRelationalEditorDoc& Document(size_t index = 0) const { return *Documents().at(index); }
    CRelationalEditorView& View(size_t index = 0, size_t document = 0) const
    {
        return *dynamic_cast<CRelationalEditorView*>(Document(document).GetViews().at(index));
    }
    void Tool(int32_t tool) { CToolPaletteDlg::The().SetCurrentTool(tool); }
};
