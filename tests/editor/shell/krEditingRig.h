#pragma once
// A mission's view without windows, in an application whose scripted user
// hears the beeps and answers the boxes and dialogs: nodes are placed with
// the palette's tools as a press places them, and the view's editing
// operations are called directly. The palette counts as opened already.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "platform/ui/Application.h"
#include "tests/support/krUiTestDriver.h"

#include <memory>

struct krEditingRig
{
    ui::Application app;
    UiTestDriver driver{app};
    CRelationalEditorDoc document;
    std::unique_ptr<CRelationalEditorView> view;

    krEditingRig()
    {
        CToolPaletteDlg::The().MarkCreated();
        CToolPaletteDlg::The().SetCurrentTool(1);
        view = std::make_unique<CRelationalEditorView>();
        document.autoDelete = false;
        document.AddView(*view);
        view->selection.document = &document;
        EXPECT_TRUE(document.OnNewDocument());
        krEditorCopyBuffer::The().Clear();
        SkipNextSelectClick = false;
    }
    ~krEditingRig()
    {
        krEditorCopyBuffer::The().Clear();
        document.RemoveView(*view);
    }

    // A node of the tool's kind with its top-left corner there.
    krEditNode& Place(int32_t tool, ui::Point topLeft)
    {
        krEditNode* node = view->PlaceNode(tool, topLeft);
        EXPECT_NE(node, nullptr) << "tool " << tool;
        return *node;
    }
    // The one selected node linked to the node at the point.
    void Link(krEditNode& source, krEditNode& target, int32_t kind)
    {
        view->selection.Clear();
        view->selection.SelectNode(source, true);
        view->LinkSelectedTo(target.GetCentre(), kind);
    }
};
