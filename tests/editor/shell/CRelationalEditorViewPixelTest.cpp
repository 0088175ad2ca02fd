// The golden graph of the view's draw-list test, shown by the mission
// template's own frame and view through the ImGui backend without a window
// (llvmpipe without a GPU), read back against its golden picture.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorResources.h"
#include "engine/net/krNetScene.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krImGuiTestEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(CRelationalEditorViewPixels, TheThreeNodeGraphMatchesItsGolden)
{
    // The palette is not part of the picture.
    CToolPaletteDlg::The().MarkCreated();
    ImGuiTestEditor editor(560, 300);
    ASSERT_NE(editor.backend, nullptr);
    editor.OpenMainFrame();
    editor.app.SetMainWindow(editor.main);
    editor.app.AddDocTemplate(MakeMissionDocTemplate());
    editor.app.OnFileNew();
    ASSERT_EQ(editor.app.GetDocTemplates()[0]->GetDocuments().size(), 1u);
    auto& document = dynamic_cast<CRelationalEditorDoc&>(*editor.app.GetDocTemplates()[0]->GetDocuments()[0]);
    auto* view = dynamic_cast<CRelationalEditorView*>(document.GetViews().at(0));
    ASSERT_NE(view, nullptr);

    krEditDummyTrigger& a = AddRelayTo(document, {300, 100, 450, 137});
    krEditDummyTrigger& b = AddRelayTo(document, {300, 250, 450, 287});
    document.root->links = {a.GetTriggerId(), b.GetTriggerId()};
    a.links = {b.GetTriggerId()};
    view->selection.SelectNode(b, true);
    view->selection.links = {{a.GetTriggerId(), b.GetTriggerId(), krLinkKind::Normal}};
    view->bandShown = true;
    view->band = {280, 240, 470, 300};
    view->UpdateScrollSizes();
    editor.main->GetActiveChild()->SetRect({4, 4, 556, 296});
    for (int frame = 0; frame < 3; ++frame)
        editor.backend->Present(editor.app);
    EXPECT_EQ(CompareWithGolden(*editor.backend->GetBackBuffer(), "tests/editor/golden/three_node_graph.png",
                                3, 0.002),
              "");
    editor.app.CloseAllDocuments();
}

} // namespace
