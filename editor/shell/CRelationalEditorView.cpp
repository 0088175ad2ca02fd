/*
 * Implements the graph view's zoom, scroll sizing, coordinate mapping and drawing. Every zoom
 * change goes through ZoomTo, which recomputes the scroll sizes from the nodes' rectangles and
 * repaints. ToGraphPoint turns a client point plus the scroll position back into graph units at
 * the same zoom. Drawing maps 100 graph units to zoom device units, builds a sorted id-to-box
 * table once, and hands it to every node's link drawing before any node is drawn. Construction
 * opens the shared palette and binds the two test-run commands.
 */
#include "editor/shell/CRelationalEditorView.h"

#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNode.h"
#include "editor/krEditorGame.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorResources.h"
#include "editor/shell/krTestRun.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

// This is the graph-unit count that maps to zoom pixels. At zoom 100 one graph unit is one pixel;
// at zoom 50 two graph units make a pixel.
constexpr int32_t kGraphExtent = 100;

// Graph units to device pixels at the zoom, within the scroll limits.
int32_t ScrollSpan(int64_t edge, int32_t zoom)
{
    // Example: edge 300 at zoom 80 gives 80 * 400 / 100 = 320 pixels. The clamp keeps a far-off
    // node from overflowing the int32 result.
    const double pixels = std::trunc(double(zoom) * double(edge + kGraphExtent) / kGraphExtent);
    return int32_t(std::clamp(pixels, 0.0, double(CRelationalEditorView::kMostScroll)));
}

int32_t ToGraph(int32_t scroll, int32_t client, int32_t zoom)
{
    // This inverts ScrollSpan's scale. Example: at zoom 80 the scale is 1.25, so scroll 160 and
    // client 40 give 200 + 50 = 250 graph units.
    const double scale = double(kGraphExtent) / zoom;
    const double sum = std::trunc(scroll * scale) + std::trunc(client * scale);
    return int32_t(std::clamp(sum, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

CRelationalEditorView::CRelationalEditorView()
{
    CToolPaletteDlg& palette = CToolPaletteDlg::The();
    // MarkCreated reports whether the palette was made before, so only the first view creates and
    // shows it. A failed Create leaves it hidden.
    if (!palette.MarkCreated() && palette.Create()) palette.Show(true);
    AddEditCommands();
    AddCommand(editor_res::kIdRunMission,
               [this]
               {
                   // The document is looked up when the command runs, so a view without a mission
                   // document ignores the command.
                   if (CRelationalEditorDoc* document = GetMissionDocument())
                       TestRunMission(CurrentGameLayerOrNull(), *document);
               });
    AddCommand(editor_res::kIdRunSelection,
               [this]
               {
                   if (CRelationalEditorDoc* document = GetMissionDocument())
                       TestRunSelection(CurrentGameLayerOrNull(), *document, selection.nodes);
               });
}

CRelationalEditorView::~CRelationalEditorView()
{
    // Clears the palette's view pointer so its zoom controls cannot reach a destroyed view.
    CToolPaletteDlg::The().SetActiveView(nullptr);
}

CRelationalEditorDoc* CRelationalEditorView::GetMissionDocument() const
{
    return dynamic_cast<CRelationalEditorDoc*>(GetDocument());
}

void CRelationalEditorView::SetZoom(int32_t zoom)
{
    // Out-of-range values are ignored, including the 0 that ZoomFromCombo passes for text that is
    // no number.
    if (zoom >= 6 && zoom <= 199) ZoomTo(zoom);
}

void CRelationalEditorView::ZoomMore()
{
    // Widened to 64 bits so the step saturates at INT32_MAX instead of overflowing.
    ZoomTo(int32_t(std::min<int64_t>(int64_t(zoom_) + 25, INT32_MAX)));
}

void CRelationalEditorView::ZoomLess()
{
    if (zoom_ > 25) ZoomTo(zoom_ - 25);
}

void CRelationalEditorView::ZoomTo(int32_t zoom)
{
    zoom_ = zoom;
    UpdateScrollSizes();
    Invalidate();
}

void CRelationalEditorView::UpdateScrollSizes()
{
    // Both edges start at 0, so an empty document still gets the 100-unit margin.
    int64_t right = 0, bottom = 0;
    if (const CRelationalEditorDoc* document = GetMissionDocument())
        for (const krEditNode* node : document->nodes)
        {
            const ui::Rect rect = node->GetRect();
            right = std::max<int64_t>(right, rect.right);
            bottom = std::max<int64_t>(bottom, rect.bottom);
        }
    // Only the right and bottom edges count; nodes left of or above 0 add no scroll room.
    SetScrollSizes(ui::MapMode::Text, {ScrollSpan(right, zoom_), ScrollSpan(bottom, zoom_)});
}

ui::Point CRelationalEditorView::ToGraphPoint(ui::Point client) const
{
    const ui::Point scroll = GetScrollPosition();
    return {ToGraph(scroll.x, client.x, zoom_), ToGraph(scroll.y, client.y, zoom_)};
}

void CRelationalEditorView::OnDraw(ui::Canvas& canvas)
{
    // At zoom 80, 100 graph units map to 80 device pixels.
    canvas.SetMapMode(ui::MapMode::Anisotropic);
    canvas.SetWindowExt({kGraphExtent, kGraphExtent});
    canvas.SetViewportExt({zoom_, zoom_});
    // The band is drawn first, so links and nodes drawn later cover it.
    if (bandShown)
    {
        canvas.SetBackMode(ui::BackMode::Transparent);
        canvas.Rectangle(band);
    }
    CRelationalEditorDoc* document = GetMissionDocument();
    if (!document) return;
    // The document's nodes by id, found once for all their links.
    std::vector<krEditNode::Placed> boxesById;
    boxesById.reserve(document->nodes.size());
    for (krEditNode* node : document->nodes)
    {
        const krMessageReceiver* trigger = node->GetTrigger();
        // Only nodes whose runtime object has a non-zero id and belongs to this document's scene
        // enter the table.
        if (trigger && trigger->GetEntityId() != 0 && trigger->GetOwnerScene() == document->scene.get())
            boxesById.push_back({trigger->GetEntityId(), node->Box()});
    }
    // Sorted once here, so every node's DrawLinks receives the same ordered table.
    std::sort(boxesById.begin(), boxesById.end());
    // All links are drawn before any node, so the nodes cover the link ends.
    for (krEditNode* node : document->nodes)
        node->DrawLinks(*document->scene, boxesById, selection.links, canvas);
    for (krEditNode* node : document->nodes)
        node->Draw(canvas);
}

void CRelationalEditorView::OnInitialUpdate()
{
    ui::ScrollView::OnInitialUpdate();
    // The selection is bound to this view's document here, once the document is attached.
    selection.document = GetMissionDocument();
    SetScrollSizes(ui::MapMode::Text, {100, 100});
    UpdateScrollSizes();
}

void CRelationalEditorView::OnActivateView(bool activate, ui::View* activated, ui::View* deactivated)
{
    ui::ScrollView::OnActivateView(activate, activated, deactivated);
    // This runs on deactivation too, and still names this view as the palette's view.
    CToolPaletteDlg::The().SetActiveView(this);
}
