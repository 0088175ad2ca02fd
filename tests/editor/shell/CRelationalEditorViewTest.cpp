// The node-graph view: graph points from client points term by term, scroll
// sizes at the zoom, the zoom steps, what the selection hits and publishes,
// and the drawing order as recorded draw lists.
#include "editor/shell/CRelationalEditorView.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/krEditorGame.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "engine/net/krNetScene.h"
#include "tests/editor/krDrawListGolden.h"
#include "tests/editor/krEditorReadBack.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace
{

// A view on a document, without windows (the palette counts as opened already).
struct ViewRig
{
    CRelationalEditorDoc document;
    std::unique_ptr<CRelationalEditorView> view;

    ViewRig()
    {
        CToolPaletteDlg::The().MarkCreated();
        view = std::make_unique<CRelationalEditorView>();
        document.autoDelete = false;
        document.AddView(*view);
        view->selection.document = &document;
    }
    ~ViewRig() { document.RemoveView(*view); }

    // A relay in the scene and the list.
    krEditDummyTrigger& Add(const ui::Rect& rect) { return AddRelayTo(document, rect); }
};

TEST(CRelationalEditorView, GraphPointsTruncateEachTermOnItsOwn)
{
    ViewRig rig;
    struct Case
    {
        int32_t zoom, client;
        int32_t graph;
    };
    for (const Case c : {Case{80, 40, 50}, Case{30, 10, 33}, Case{30, 20, 66}, Case{199, -7, -3}})
    {
        rig.view->SetZoom(c.zoom);
        EXPECT_EQ(rig.view->ToGraphPoint({c.client, c.client}), (ui::Point{c.graph, c.graph})) << c.zoom;
    }
}

TEST(CRelationalEditorView, ScrollSizesFollowTheGraphAndTheZoomWithinTheirLimits)
{
    ViewRig rig;
    rig.view->UpdateScrollSizes();
    EXPECT_EQ(rig.view->GetTotalSize(), (ui::Size{80, 80})) << "no node";
    rig.Add({100, 100, 250, 160});
    rig.view->UpdateScrollSizes();
    EXPECT_EQ(rig.view->GetTotalSize(), (ui::Size{280, 208}));
    rig.view->SetZoom(199);
    EXPECT_EQ(rig.view->GetTotalSize(), (ui::Size{696, 517}));
    // A box at the end of the integers, far zoomed in: the size stops at its limit.
    rig.Add({0, 0, INT_MAX, INT_MAX});
    for (int i = 0; i < 40; ++i)
        rig.view->ZoomMore();
    const int32_t most = int32_t(CRelationalEditorView::kMostScroll);
    EXPECT_EQ(rig.view->GetTotalSize(), (ui::Size{most, most}));
}

TEST(CRelationalEditorView, ZoomSteps)
{
    ViewRig rig;
    for (int i = 0; i < 5; ++i)
        rig.view->ZoomMore();
    EXPECT_EQ(rig.view->GetZoom(), 205);
    rig.view->SetZoom(200);
    EXPECT_EQ(rig.view->GetZoom(), 205) << "only 6 to 199 are set";
    rig.view->SetZoom(26);
    rig.view->ZoomLess();
    EXPECT_EQ(rig.view->GetZoom(), 1);
    rig.view->SetZoom(25);
    rig.view->ZoomLess();
    EXPECT_EQ(rig.view->GetZoom(), 25);
    rig.view->SetZoom(5);
    EXPECT_EQ(rig.view->GetZoom(), 25);
}

TEST(CRelationalEditorView, TheFirstNodeInTheListIsHitAndTheSelectionIsPublishedWithItsScene)
{
    ViewRig rig;
    krEditDummyTrigger& first = rig.Add({100, 100, 250, 137});
    krEditDummyTrigger& second = rig.Add({200, 120, 350, 157});
    first.links = {second.GetTriggerId()};
    krEditSelection& selection = rig.view->selection;

    EXPECT_EQ(selection.SelectNodeAt({220, 130}, true), &first);
    EXPECT_TRUE(first.IsSelected());
    EXPECT_EQ(PublishedEditorSelection().scene, rig.document.scene.get());
    EXPECT_EQ(PublishedEditorSelection().ids, (std::vector<int32_t>{first.GetTriggerId()}));

    selection.SelectNode(second, false);
    EXPECT_EQ(PublishedEditorSelection().ids,
              (std::vector<int32_t>{first.GetTriggerId(), second.GetTriggerId()}));
    selection.SelectInRect({360, 160, 190, 110}, true);
    EXPECT_EQ(selection.nodes, (std::vector<krEditNode*>{&second}));
    EXPECT_FALSE(first.IsSelected());

    // Nothing under the point: nodes and links go, and the game hears it.
    selection.links.push_back({first.GetTriggerId(), second.GetTriggerId(), krLinkKind::Normal});
    EXPECT_FALSE(selection.SelectAt({900, 900}, true));
    EXPECT_TRUE(selection.nodes.empty());
    EXPECT_TRUE(selection.links.empty());
    EXPECT_TRUE(PublishedEditorSelection().ids.empty());
}

// The golden graph: a root linked to two relays, one of them selected and its link highlighted.
TEST(CRelationalEditorView, DrawsTheBandThenEveryLinkThenEveryNodeAtTheZoom)
{
    ViewRig rig;
    ASSERT_TRUE(rig.document.OnNewDocument());
    krEditDummyTrigger& a = rig.Add({300, 100, 450, 137});
    krEditDummyTrigger& b = rig.Add({300, 250, 450, 287});
    rig.document.root->links = {a.GetTriggerId(), b.GetTriggerId()};
    a.links = {b.GetTriggerId()};
    rig.view->selection.SelectNode(b, true);
    rig.view->selection.links = {{a.GetTriggerId(), b.GetTriggerId(), krLinkKind::Normal}};
    rig.view->bandShown = true;
    rig.view->band = {280, 240, 470, 300};
    for (const int32_t zoom : {80, 150})
    {
        rig.view->SetZoom(zoom);
        ui::Canvas canvas;
        rig.view->OnDraw(canvas);
        EXPECT_EQ(canvas.ToDevice(ui::Point{300, 100}), (ui::Point{3 * zoom, zoom}));
        ExpectDrawListGolden(canvas, "three_node_graph_" + std::to_string(zoom) + ".txt");
    }
}

} // namespace
